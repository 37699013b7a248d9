#pragma once

#include <QLabel>

#include <array>

// A one-line label that sizes itself to its text and is cheap however long the text grows: a
// list of 100,000 elements makes a caption of some 600,000 characters, and a plain QLabel lays
// out all of it for every size query and every repaint. This one keeps its width up to date as
// text is appended and paints only the part that can be seen.
class TDisplayLabel : public QLabel {
    Q_OBJECT
public:
    explicit TDisplayLabel(QWidget* parent = nullptr);

    // Replaces the text and takes the size of it.
    void SetCaption(const QString& text);
    // Adds to the end of the text and grows by the width of what was added.
    void AppendCaption(const QString& more);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal WidthOf(const QString& text) const;
    void MeasureCharacters();

    qreal textWidth_ = 0;
    std::array<qreal, 128> asciiAdvance_{};
    int narrowestAdvance_ = 1;
};
