// Where text meets a widget: the records and the libraries hold Windows-1251
// bytes, widgets hold Unicode.  Every conversion goes through here.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace tessarin {

// Windows-1251 bytes (up to the first zero byte, or `size` bytes) to Unicode.
QString fromBase(const char *text);
QString fromBase(const char *text, size_t size);
inline QString fromBase(const std::string &text) {
    return fromBase(text.data(), text.size());
}
// The text of a fixed record field, read up to its zero byte or its end.
template <size_t N>
QString fieldText(const char (&field)[N]) {
    return fromBase(field, N);
}

// A record's field as the engine takes it: its bytes, ended within the field
// even when the record lacks the closing zero.
template <size_t N>
std::string fieldBytes(const char (&field)[N]) {
    return std::string(field, qstrnlen(field, N));
}

// Whether every character of `text` has a Windows-1251 byte.
bool isRepresentable(const QString &text);

// Unicode to Windows-1251 bytes.  Only for representable text: the editors
// refuse other characters as they are typed, so nothing is ever silently
// replaced on its way into a record.
QByteArray toBase(const QString &text);
// The same bytes as the engine layer takes them.
inline std::string toBaseString(const QString &text) {
    return toBase(text).toStdString();
}

// Copies `text` into a fixed record field of `capacity` bytes, cut to
// capacity - 1 bytes and zero-filled.
void toField(const QString &text, char *field, size_t capacity);

}  // namespace tessarin
