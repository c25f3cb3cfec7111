/*
 * Builds the JSON identity body sent to the service and derives the installation code from the
 * root file system.
 */
#include "services/ParametrosServico.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <sys/statvfs.h>

namespace {
QByteArray textoJson(const QString& texto)
{
    // A one-element array lets QJsonDocument do the quoting and escaping: for a"b the array is
    // ["a\"b"], and dropping the first and last byte leaves "a\"b".
    const QByteArray lista = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return lista.mid(1, lista.size() - 2); // the string without the array's brackets
}
} // namespace

QByteArray ParametrosServico::corpoIdentidade(const QByteArray& extra) const
{
    return QByteArrayLiteral("{\"tipo\":") + textoJson(tipoProduto) + QByteArrayLiteral(",\"codigo\":") +
           textoJson(codigoInstalacao) + extra + QByteArrayLiteral("}");
}

QString ObterCodigoInstalacao()
{
    struct statvfs info{};
    if (::statvfs("/", &info) != 0)
        return {};
    // Only the low 32 bits of f_fsid are kept, printed unsigned.
    return QString::number(quint32(info.f_fsid & 0xFFFFFFFFu));
}
