#include "data/CopiaSeguranca.h"

#include "data/FbError.h"
#include "data/FbServicos.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

QString CopiaSeguranca::nomeSugerido(const QDateTime& agora)
{
    return QStringLiteral("backup_") + agora.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString CopiaSeguranca::arquivoLocal(const QString& banco)
{
    static const QRegularExpression comServidor(QStringLiteral("^([^:/\\\\]+)(/[0-9]+)?:(.+)$"));
    const QRegularExpressionMatch m = comServidor.match(banco);
    if (!m.hasMatch())
        return banco;
    const QString servidor = m.captured(1).toLower();
    if (servidor == QLatin1String("localhost") || servidor == QLatin1String("127.0.0.1"))
        return m.captured(3);
    return {};
}

void CopiaSeguranca::fazerBackup(const FbConnectionSettings& servicos, const QString& banco, const QString& arquivo)
{
    FbServicos s(servicos);
    const QString local = arquivoLocal(banco);
    s.backup(local.isEmpty() ? banco : local, arquivo);
}

void CopiaSeguranca::restaurar(const FbConnectionSettings& servicos, const QString& banco, const QString& arquivo)
{
    const QString local = arquivoLocal(banco);
    if (local.isEmpty()) {
        FbServicos s(servicos);
        s.restaurar(arquivo, banco, true);
        return;
    }
    const QString novo = local + QStringLiteral(".restaurando-%1").arg(::getpid());
    QFile::remove(novo);
    try {
        FbServicos s(servicos);
        s.restaurar(arquivo, novo, true);
    } catch (...) {
        QFile::remove(novo);
        throw;
    }
    // Same folder, same file system: the switch is atomic.
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(local).constData()) != 0) {
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(novo);
        throw FbError(QStringLiteral("O backup foi restaurado, mas não pôde substituir o banco %1: %2").arg(local, motivo));
    }
}
