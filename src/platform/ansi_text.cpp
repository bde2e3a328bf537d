/*
 * Converts text between Windows-1252 bytes and QString one character at a time. The two
 * per-character functions share one table for 0x80..0x9F, and the string versions loop over them,
 * so a change to the table changes both directions. The caption and tool tip helpers decode first
 * and escape afterwards. File names take a path of their own, with the table only as the fallback.
 */
#include "platform/ansi_text.h"

#include <QTextDocument>
#include <QFile>
#include <QStringDecoder>
#include <array>
#include <cstdint>

namespace vk::platform {
namespace {

// Unicode of the bytes 0x80..0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar FromAnsiCode(int code) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHighControls[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

int ToAnsiCode(QChar character) {
    const char16_t u = character.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // U+20AC is found at index 0 and gives 0x80. An undefined byte stands in the table as itself,
    // so 0x81 comes back as 0x81.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == u) return static_cast<int>(0x80 + i);
    }
    return -1;
}

QString FromAnsi(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) text.append(FromAnsiCode(static_cast<std::uint8_t>(c)));
    return text;
}

QString PlainCaption(std::string_view bytes) { return PlainCaptionOf(FromAnsi(bytes)); }

QString PlainCaptionOf(const QString& text) { return QString(text).replace(u'&', QStringLiteral("&&")); }

QString PlainToolTip(std::string_view bytes) {
    const QString text = FromAnsi(bytes);
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

std::string ToAnsi(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const int code = ToAnsiCode(c);
        bytes.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
    return bytes;
}

std::string ToFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString FromFileName(std::string_view bytes) {
    // Stateless, so a sequence cut off at the end counts as an error instead of waiting for more
    // bytes. The decoding runs as its result becomes `text`, so hasError() is asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? FromAnsi(bytes) : text;
}

}  // namespace vk::platform
