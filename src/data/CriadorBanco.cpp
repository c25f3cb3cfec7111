#include "data/CriadorBanco.h"

#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QFile>

QString CriadorBanco::esquemaSql()
{
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw FbError(QStringLiteral("O esquema do banco não está embutido no programa."));
    return QString::fromUtf8(file.readAll());
}

QStringList CriadorBanco::dividirInstrucoes(const QString& script)
{
    QStringList instrucoes;
    QString atual;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fim = script.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? n : fim + 1;
            atual += script.mid(i, ate - i);
            i = ate - 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            const qsizetype fim = script.indexOf(QLatin1Char('\n'), i);
            i = (fim < 0 ? n : fim) - 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype fim = script.indexOf(QStringLiteral("*/"), i + 2);
            i = (fim < 0 ? n : fim + 2) - 1;
        } else if (c == QLatin1Char(';')) {
            if (!atual.trimmed().isEmpty())
                instrucoes.append(atual.trimmed());
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.trimmed().isEmpty())
        instrucoes.append(atual.trimmed());
    return instrucoes;
}

void CriadorBanco::criar(const FbConnectionSettings& settings, Esquema esquema, const QString& charset,
                         Gravacao gravacao)
{
    FbConnection::createDatabase(settings, charset, gravacao == Gravacao::Segura);
    FbConnection conexao;
    conexao.open(settings);
    for (const QString& sql : dividirInstrucoes(esquemaSql()))
        conexao.execute(sql);
    if (esquema == Esquema::Antigo) {
        conexao.execute(QStringLiteral("ALTER TABLE ETQ DROP ESTAMPA, DROP SKU, DROP PRECO"));
        conexao.execute(QStringLiteral("ALTER TABLE TBLCONFIG DROP IMP_ZEBRA"));
    }
    conexao.close();
}
