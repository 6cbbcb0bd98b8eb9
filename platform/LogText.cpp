/*
 * Escapes log text in two passes. A first scan returns the text unchanged, without a copy, when
 * nothing needs escaping. Otherwise a rebuild walks the UTF-16 units and joins surrogate pairs, so
 * that a character beyond the Basic Multilingual Plane is judged and escaped as one code point.
 */
#include "LogText.h"

#include <algorithm>

namespace {

bool needsEscape(char32_t c)
{
    // C0 controls, DEL and the C1 controls always escape; the line and paragraph separators and
    // format characters (category Cf) are checked next.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    return c == 0x2028 || c == 0x2029 || QChar::category(c) == QChar::Other_Format;
}

void appendHex(QString& out, char32_t value, int digits)
{
    // Upper-case hex padded to the given width: 0x0D with 2 digits becomes "0D".
    out += QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

namespace LogText {

QString escaped(const QString& text)
{
    // Most lines have nothing to escape: they go out as they are, without a copy.
    const auto plain = [](QChar c) {
        return c != QLatin1Char('\\') && !c.isSurrogate() && !needsEscape(c.unicode());
    };
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a single code point; the ++i below skips the
        // low half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (needsEscape(code)) {
                out += QLatin1String("\\U");
                appendHex(out, code, 8);
            } else {
                out += c;
                out += text.at(i + 1);
            }
            ++i;
        } else if (c.isSurrogate()) {
            out += QLatin1String("\\u");
            appendHex(out, c.unicode(), 4);
        } else if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c.unicode() <= 0x9F && needsEscape(c.unicode())) {
            out += QLatin1String("\\x");
            appendHex(out, c.unicode(), 2);
        } else if (needsEscape(c.unicode())) {
            out += QLatin1String("\\u");
            appendHex(out, c.unicode(), 4);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace LogText
