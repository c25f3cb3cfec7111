#include "data/AtualizadorBanco.h"

#include "data/FbConnection.h"
#include "data/FbError.h"

#include <firebird/Interface.h>

namespace {

// The server says the column is already there. Older servers say so in words; Firebird 3 reports the
// duplicate row in its own field catalogue ("unsuccessful metadata update" + unique key violation).
bool colunaJaExiste(const FbError& erro)
{
    const QString texto = erro.message().toLower();
    if (texto.contains(QLatin1String("exists")) || texto.contains(QLatin1String("duplicate")) ||
        texto.contains(QLatin1String("already defined")))
        return true;
    return erro.hasCode(isc_no_meta_update) && erro.hasCode(isc_unique_key_violation);
}

} // namespace

const QStringList& AtualizadorBanco::instrucoes()
{
    static const QStringList lista = {
        QStringLiteral("ALTER TABLE ETQ ADD ESTAMPA VARCHAR(50) "),
        QStringLiteral("ALTER TABLE ETQ ADD SKU VARCHAR(50) "),
        QStringLiteral("ALTER TABLE TBLCONFIG ADD IMP_ZEBRA VARCHAR(255) "),
        QStringLiteral("ALTER TABLE ETQ ADD PRECO NUMERIC(15,1) "),
    };
    return lista;
}

void AtualizadorBanco::AtualizarBancoIfNeeded(FbConnection& conexao)
{
    for (const QString& sql : instrucoes())
        ExecutarSQLGenerico(conexao, sql);
}

void AtualizadorBanco::ExecutarSQLGenerico(FbConnection& conexao, const QString& sql)
{
    bool iniciouTransacao = false;
    try {
        if (!conexao.inTransaction()) {
            conexao.startTransaction();
            iniciouTransacao = true;
        }
        conexao.execute(sql);
        if (iniciouTransacao)
            conexao.commit();
    } catch (const FbError& erro) {
        if (iniciouTransacao && conexao.inTransaction()) {
            try {
                conexao.rollback();
            } catch (const FbError&) {
                // the statement's own error is the one worth reporting
            }
        }
        if (colunaJaExiste(erro))
            return;
        throw FbError(QStringLiteral("Erro ao executar SQL: \r\n") + sql + QStringLiteral("\r\n") + erro.message(),
                      erro.codes());
    }
}
