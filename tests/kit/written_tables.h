// What the tests that write a source table anew (captions laid out or pictured ahead of time)
// share.
#pragma once

#include <QString>

namespace jikaban::testing {

// `text` as a C++ UTF-16 string literal.
inline QString Utf16Literal(const QString& text) {
    QString out = QStringLiteral("u\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
        }
        out += c;
    }
    return out + u'"';
}

}  // namespace jikaban::testing
