#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <string_view>

// Text on its way between Qt and the list model, which speaks UTF-8.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A QString's text in UTF-8, held for as long as the model reads it.
class TUtf8 {
public:
    explicit TUtf8(QStringView text) : bytes_(text.toUtf8()) {}
    std::string_view View() const {
        return {bytes_.constData(), static_cast<std::size_t>(bytes_.size())};
    }

private:
    QByteArray bytes_;
};
