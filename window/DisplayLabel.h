#pragma once

#include <QLabel>

#include <array>

// A one-line label that sizes itself to its text and is cheap however long the text grows: a
// list of 100,000 elements makes a caption of some 600,000 characters, and a plain QLabel lays
// out all of it for every size query and every repaint. This one keeps its width up to date as
// text is appended and paints only the part that can be seen.
//
// Its parent clips what runs past the window, so the whole text stays within reach another way:
// a tooltip shows it wrapped, the context menu copies it, and screen readers get it through the
// label's text interface, with every change sent as a text change.
class TDisplayLabel : public QLabel {
    Q_OBJECT
public:
    explicit TDisplayLabel(QWidget* parent = nullptr);

    // Replaces the text and takes the size of it.
    void SetCaption(const QString& text);
    // Adds to the end of the text and grows by the width of what was added.
    void AppendCaption(const QString& more);

    // The text goes through SetCaption and AppendCaption, which keep the width up to date.
    void setText(const QString&) = delete;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Makes screen readers meet these labels through TDisplayLabel's own interface; called once
    // before the first label is shown.
    static void InstallAccessibility();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    qreal WidthOf(const QString& text) const;
    void Show(const QString& text, qreal width);
    void MeasureCharacters();

    // Measures the text again should it have been changed behind this class's back, through
    // QLabel's own setText: the width then always belongs to the text shown.
    void Remeasure() const;

    mutable QString measured_; // the text textWidth_ belongs to, sharing its data
    mutable qreal textWidth_ = 0;
    std::array<qreal, 128> asciiAdvance_{};
    int narrowestAdvance_ = 1;
};

// The item of a label's context menu that copies its text ("Copy").
inline constexpr char16_t CopyItemText[] = u"Копировать";

// A text cut into lines of at most lineLength characters for a tooltip. A text of more than
// maxLines lines keeps its first and its last lines, with a line holding only an ellipsis between.
QString WrappedForTip(const QString& text, qsizetype lineLength = 80, qsizetype maxLines = 24);

// The text itself when it has at most limit characters; otherwise its start and its end, with an
// ellipsis between, limit characters in all.
QString ShortenedInTheMiddle(const QString& text, qsizetype limit);
