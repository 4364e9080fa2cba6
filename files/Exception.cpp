/*
 * Holds each message also as UTF-8, so what() can return a pointer that lasts as long as the
 * exception.
 */
#include "files/Exception.h"

// utf8_ is built from message_, which must therefore stay declared first.
Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8())
{
}

Exception Exception::CreateFmt(QStringView format, const QString& argument)
{
    const qsizetype at = format.indexOf(u"%s");
    if (at < 0)
        return Exception(format.toString());
    return Exception(format.left(at).toString() + argument + format.mid(at + 2).toString());
}

EAbort::EAbort() : Exception(QString())
{
}
