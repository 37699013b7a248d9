// Drives the real window with a long random sequence of long work and of everything that can come
// while it runs: pastes of thousands of numbers, intersections and copies as lists; cancels at
// random slices by Escape, «Отмена», closing the progress window or the window itself; presses of
// every button through the accessibility interface, clicks, Enter and edits of the entry boxes at
// random moments; clears and entries at rest. A plain model of the lists works out, from the same
// actions taken one after the other, each whole and with the cancelled and refused ones left out,
// what the window must show; after every step, once the window is at rest, the lists, their
// lines, the entry boxes, the result line and the clipboard must be that. The seed is printed;
// TAMREL_SOAK_SEED and TAMREL_SOAK_STEPS repeat or lengthen a run, TAMREL_SOAK_ELEMENTS sets the
// longest paste.
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "IntText.h"
#include "ListTesting.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

unsigned SettingOr(const char* name, unsigned fallback) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

std::optional<std::int32_t> Parsed(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return ParseInt32(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// What the window must show, worked out from the actions alone.
struct TReference {
    Values_t Lists[2];
    QString Edits[2];
    QString ResultLine;
    // The result list, while the result line shows it.
    std::optional<Values_t> Result;
    QString Clipboard;
    int ErrorBoxes = 0;

    void Clear(int side) {
        Lists[side].clear();
        ResultLine.clear();
        Result.reset();
    }

    void Enter(int side) {
        if (const auto value = Parsed(Edits[side])) {
            Lists[side].push_back(*value);
            Edits[side].clear();
        } else {
            ++ErrorBoxes;
        }
    }

    // Each value of the first list that the second also holds, once, in the order of its last
    // occurrence in the first.
    void Intersect() {
        const std::unordered_set<std::int32_t> inSecond(Lists[1].begin(), Lists[1].end());
        std::unordered_set<std::int32_t> taken;
        Values_t kept;
        for (auto it = Lists[0].rbegin(); it != Lists[0].rend(); ++it) {
            if (inSecond.count(*it) != 0 && taken.insert(*it).second) {
                kept.push_back(*it);
            }
        }
        if (kept.empty()) {
            ResultLine = QString::fromUtf16(u"Нет повторений!");
            Result.reset();
            return;
        }
        Result = Values_t(kept.rbegin(), kept.rend());
        ResultLine = QString::fromUtf16(u"Список L: ") + Concatenated(*Result);
    }

    void Copy(const Values_t& values) {
        Clipboard.clear();
        for (std::int32_t value : values) {
            Clipboard += QString::number(value) + '\n';
        }
    }
};

enum class TTask { Paste, Intersection, Copy };

} // namespace

class WorkSoakTest : public QObject {
    Q_OBJECT

private:
    std::mt19937 random_;
    std::unique_ptr<TForm1> form_;
    TReference expected_;
    std::unique_ptr<ErrorBoxWatcher> boxes_;
    // The presses an assistive tool has made and that have not yet landed; those made while the
    // window worked are refused whole, and wait only for their click to come and go.
    struct TPress {
        QPushButton* Button;
        bool Refused;
    };
    std::vector<TPress> pending_;
    // What the task running now does once it ends whole: applied to the reference then.
    std::function<void()> outcome_;
    bool cancelled_ = false;
    // The window is on its way out: a press that lands now, as the closing hides its button,
    // waits in vain, as one after the close does.
    bool closing_ = false;
    unsigned step_ = 0;
    unsigned seed_ = 0;
    // What the run went through, said at its end.
    int tasks_ = 0;
    int cancels_ = 0;
    int refused_ = 0;
    int taken_ = 0;

    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
    bool Chance(unsigned percent) { return Pick(100) < percent; }

    QString Where() const { return QString("seed %1, step %2").arg(seed_).arg(step_); }

    QPushButton* Button(int number) {
        return form_->findChild<QPushButton*>(QString("Button%1").arg(number));
    }
    QLineEdit* Edit(int side) { return side == 0 ? form_->Edit1 : form_->Edit2; }

    void OpenWindow() {
        // A slice does one part of the work; the pause and the progress window are set per task.
        form_ = std::make_unique<TForm1>(nullptr, TWorkTiming{0, 0, 0, 0});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        expected_.Lists[0].clear();
        expected_.Lists[1].clear();
        expected_.Edits[0].clear();
        expected_.Edits[1].clear();
        expected_.ResultLine.clear();
        expected_.Result.reset();
        pending_.clear();
        closing_ = false;
        // A press lands as its button is released, just before the click reaches the window:
        // whether the window works then decides whether its command runs or waits in vain. One
        // made while the window worked is over once its click has come, whenever that is.
        for (int number = 1; number <= 6; ++number) {
            QPushButton* button = Button(number);
            connect(button, &QPushButton::released, form_.get(),
                    [this, button, number] { Landed(button, number); });
            connect(button, &QPushButton::clicked, form_.get(), [this, button] {
                const auto at = PendingPress(button);
                if (at != pending_.end() && at->Refused) {
                    pending_.erase(at);
                    ++refused_;
                }
            });
        }
    }

    std::vector<TPress>::iterator PendingPress(const QPushButton* button) {
        return std::find_if(pending_.begin(), pending_.end(),
                            [button](const TPress& press) { return press.Button == button; });
    }

    void Landed(QPushButton* button, int number) {
        const auto at = PendingPress(button);
        if (at == pending_.end() || at->Refused) {
            // A click of the soak's own, modelled where it is made; or a refused press, whose
            // button the work's start released.
            return;
        }
        pending_.erase(at);
        // A task that ended before the press landed did so whole.
        if (!form_->Working() && outcome_) {
            ApplyOutcome();
        }
        if ((form_->Working() || !form_->isVisible() || closing_) && number != 3) {
            ++refused_; // the window works, or has closed
            return;
        }
        ++taken_;
        switch (number) {
        case 3:
            // Exit: the work, if any, ends without its outcome, and the program with the window.
            cancelled_ = true;
            closing_ = true;
            break;
        case 4:
            outcome_ = [this] { expected_.Intersect(); };
            break;
        case 5:
            expected_.Clear(0);
            break;
        case 6:
            expected_.Clear(1);
            break;
        default:
            break;
        }
    }

    void Press(int number) {
        QPushButton* button = Button(number);
        if (!button->isEnabled() || button->isDown() || PendingPress(button) != pending_.end()) {
            return; // the tool is told the button is unavailable, or its press is still on
        }
        pending_.push_back({button, (form_->Working() || closing_) && number != 3});
        PressThroughAccessibility(button);
        if (form_->Working()) {
            // The next slices wait long enough for the press to land while the work runs.
            form_->SetWorkTiming({0, 150, Quiet(), 0});
        }
    }

    int Quiet() const { return quiet_; }
    int quiet_ = 0;

    // Lets the window run until it is at rest: no work, no press on its way, no box open.
    void Settle() {
        QDeadlineTimer deadline(300000);
        while ((form_->Working() || !pending_.empty()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!form_->Working() && outcome_) {
                ApplyOutcome();
            }
            if (!form_->isVisible()) {
                break;
            }
        }
        if (outcome_ && !form_->Working()) {
            ApplyOutcome();
        }
        QCoreApplication::processEvents();
    }

    void ApplyOutcome() {
        if (!cancelled_) {
            outcome_();
        }
        outcome_ = nullptr;
        cancelled_ = false;
    }

    // A paste's text: numbers, some of them small so that lists share values, between separators
    // of every kind; now and then a piece that is no number.
    QString PasteText(unsigned count, bool bad, Values_t& values) {
        static const char* const separators[] = {"\n", " ", ",", ";", "\t", "\r\n", " , "};
        QString text;
        const unsigned badAt = bad ? Pick(count) : count;
        for (unsigned i = 0; i < count; ++i) {
            if (i == badAt) {
                text += QStringLiteral("1x");
            } else {
                const std::int32_t value =
                    Chance(50) ? static_cast<std::int32_t>(Pick(2000)) - 1000
                               : std::uniform_int_distribution<std::int32_t>()(random_);
                values.push_back(value);
                text += QString::number(value);
            }
            text += QLatin1String(separators[Pick(std::size(separators))]);
        }
        return text;
    }

    // Starts a long task as a user does; returns what its user expects of it, or nothing when
    // it is not one that can start (a copy of a line that shows no list).
    bool StartTask(TTask task) {
        switch (task) {
        case TTask::Paste: {
            const int side = static_cast<int>(Pick(2));
            const unsigned count = 1000 + Pick(SettingOr("TAMREL_SOAK_ELEMENTS", 100000) - 999);
            const bool bad = Chance(10);
            auto values = std::make_shared<Values_t>();
            QGuiApplication::clipboard()->setText(PasteText(count, bad, *values));
            expected_.Clipboard = QGuiApplication::clipboard()->text();
            outcome_ = [this, side, bad, values] {
                if (bad) {
                    ++expected_.ErrorBoxes;
                } else {
                    expected_.Lists[side].insert(expected_.Lists[side].end(), values->begin(),
                                                 values->end());
                }
            };
            side == 0 ? form_->Edit1PasteAsList() : form_->Edit2PasteAsList();
            return true;
        }
        case TTask::Intersection:
            outcome_ = [this] { expected_.Intersect(); };
            if (Chance(50)) {
                QTest::mouseClick(form_->Button4, Qt::LeftButton);
            } else {
                form_->Button4->click();
            }
            return true;
        case TTask::Copy: {
            const int which = static_cast<int>(Pick(3));
            TDisplayLabel* line = which == 0   ? form_->Label2
                                  : which == 1 ? form_->Label4
                                               : form_->Label5;
            const Values_t* values = which < 2          ? &expected_.Lists[which]
                                     : expected_.Result ? &*expected_.Result
                                                        : nullptr;
            if (values == nullptr || values->empty()) {
                return false;
            }
            outcome_ = [this, copied = *values] { expected_.Copy(copied); };
            QMenu* menu = line->CreateMenu(form_.get());
            MenuItem(menu, QString::fromUtf16(CopyAsListItemText))->trigger();
            delete menu;
            return true;
        }
        }
        return false;
    }

    // A button for a press or a click: exit seldom, since it ends the run's window.
    int AnyButton() {
        const int number = 1 + static_cast<int>(Pick(6));
        return number == 3 && !Chance(15) ? 4 : number;
    }

    // Something that may come while the work runs.
    void Interfere() {
        const unsigned what = Pick(100);
        if (what < 35) {
            Press(AnyButton());
        } else if (what < 45) {
            // A click meant for the window is dropped; one on exit is let through.
            const int number = AnyButton();
            if (number == 3) {
                cancelled_ = true;
                closing_ = true;
            }
            QTest::mouseClick(Button(number), Qt::LeftButton);
        } else if (what < 55) {
            QTest::keyClick(Edit(static_cast<int>(Pick(2))), Qt::Key_Return);
        } else if (what < 65) {
            QAccessible::queryAccessibleInterface(Edit(static_cast<int>(Pick(2))))
                ->setText(QAccessible::Value, QString::number(Pick(100)));
        } else if (what < 80) {
            // Commands called from code.
            if (Chance(50)) {
                form_->Button5Click();
            } else {
                QChar enter(13);
                form_->Edit2KeyPress(enter);
            }
        } else {
            Cancel();
        }
    }

    void Cancel() {
        QProgressDialog* progress = form_->findChild<QProgressDialog*>();
        const bool shown = progress != nullptr && progress->isVisible();
        // Escape most often, the window's own close seldom: it ends the run's window. The work is
        // cancelled by then, and a press that lands while the cancel is handled finds it so.
        const unsigned how = Pick(8);
        if ((how == 1 || how == 2) && !shown) {
            return;
        }
        cancelled_ = true;
        ++cancels_;
        switch (how) {
        case 1:
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            break;
        case 2:
            progress->close();
            break;
        case 3:
            closing_ = true;
            form_->close();
            break;
        default:
            QTest::keyClick(form_.get(), Qt::Key_Escape);
            break;
        }
    }

    void RunTask() {
        const TTask task = static_cast<TTask>(Pick(3));
        quiet_ = Chance(50) ? 0 : 1000 * 1000;
        form_->SetWorkTiming({0, 0, quiet_, 0});
        if (!StartTask(task)) {
            return;
        }
        ++tasks_;
        // Something comes at a random slice, now and then more than once.
        int slices = static_cast<int>(Pick(25));
        while (form_->Working() && form_->isVisible()) {
            if (slices-- == 0) {
                Interfere();
                slices = Chance(70) ? static_cast<int>(Pick(10)) : -1;
                continue;
            }
            QCoreApplication::processEvents();
            if (pending_.empty()) {
                form_->SetWorkTiming({0, 0, quiet_, 0});
            }
        }
        Settle();
    }

    void AtRest() {
        const int side = static_cast<int>(Pick(2));
        // Lists are kept within some millions of elements, so that a long run stays quick.
        if (expected_.Lists[side].size() > 2000000) {
            QTest::mouseClick(side == 0 ? form_->Button5 : form_->Button6, Qt::LeftButton);
            expected_.Clear(side);
            return;
        }
        switch (Pick(6)) {
        case 0: {
            // Typing, then Enter.
            const QString typed = Chance(80) ? QString::number(static_cast<int>(Pick(3000)) - 1500)
                                             : QStringLiteral("12a");
            Edit(side)->setText(typed);
            expected_.Edits[side] = typed;
            QTest::keyClick(Edit(side), Qt::Key_Return);
            expected_.Enter(side);
            break;
        }
        case 1:
            QTest::mouseClick(side == 0 ? form_->Button5 : form_->Button6, Qt::LeftButton);
            expected_.Clear(side);
            break;
        case 2:
            Press(AnyButton());
            Settle();
            break;
        case 3: {
            const QString text = QString::number(Pick(100));
            QAccessible::queryAccessibleInterface(Edit(side))->setText(QAccessible::Value, text);
            expected_.Edits[side] = text;
            break;
        }
        case 4:
            QTest::mouseClick(side == 0 ? form_->Button1 : form_->Button2, Qt::LeftButton);
            break;
        default:
            if (Chance(5)) {
                closing_ = true;
                form_->close();
            }
            break;
        }
    }

    void Check() {
        const QString where = Where();
        QVERIFY2(!form_->Working(), qPrintable(where + ": still working"));
        QVERIFY2(Elements(L1) == expected_.Lists[0], qPrintable(where + ": L1"));
        QVERIFY2(Elements(L2) == expected_.Lists[1], qPrintable(where + ": L2"));
        QVERIFY2(form_->Label2->text() == Concatenated(Elements(L1)),
                 qPrintable(where + ": Label2 apart from L1"));
        QVERIFY2(form_->Label4->text() == Concatenated(Elements(L2)),
                 qPrintable(where + ": Label4 apart from L2"));
        QVERIFY2(form_->Label5->text() == expected_.ResultLine, qPrintable(where + ": Label5"));
        if (expected_.Result) {
            QVERIFY2(Elements(L) == *expected_.Result, qPrintable(where + ": L"));
        }
        QVERIFY2(form_->Edit1->text() == expected_.Edits[0], qPrintable(where + ": Edit1"));
        QVERIFY2(form_->Edit2->text() == expected_.Edits[1], qPrintable(where + ": Edit2"));
        QVERIFY2(QGuiApplication::clipboard()->text() == expected_.Clipboard,
                 qPrintable(where + ": clipboard"));
        QVERIFY2(boxes_->Seen == expected_.ErrorBoxes, qPrintable(where + ": error boxes"));
        const QList<QWidget*> waiting = {form_->Button1, form_->Button2, form_->Button4,
                                         form_->Button5, form_->Button6, form_->Edit1,
                                         form_->Edit2};
        for (QWidget* control : waiting) {
            QVERIFY2(control->isEnabled(), qPrintable(where + ": a control left disabled"));
        }
    }

private slots:
    void randomWorkKeepsTheWindowTrue() {
        seed_ = SettingOr("TAMREL_SOAK_SEED", 20261216);
        const unsigned steps = SettingOr("TAMREL_SOAK_STEPS", 120);
        qInfo("work soak: seed %u, %u steps (TAMREL_SOAK_SEED=%u repeats this run)", seed_, steps,
              seed_);
        random_.seed(seed_);
        boxes_ = std::make_unique<ErrorBoxWatcher>(1);
        QGuiApplication::clipboard()->clear();
        OpenWindow();
        int windows = 1;
        for (step_ = 0; step_ < steps; ++step_) {
            if (Chance(50)) {
                RunTask();
            } else {
                AtRest();
            }
            if (!form_->isVisible()) {
                // The program would have ended here; the next run starts afresh.
                QVERIFY2(!form_->Working(), qPrintable(Where() + ": work outlived the window"));
                outcome_ = nullptr;
                cancelled_ = false;
                OpenWindow();
                ++windows;
                continue;
            }
            Check();
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        qInfo("work soak: %u steps, %d tasks, %d cancelled, %d presses refused and %d taken, %d "
              "windows, %d error boxes, lists of %zu and %zu at the end",
              steps, tasks_, cancels_, refused_, taken_, windows, boxes_->Seen,
              expected_.Lists[0].size(), expected_.Lists[1].size());
        form_.reset();
    }
};

TAMREL_WINDOW_TEST_MAIN(WorkSoakTest)

#include "WorkSoakTest.moc"
