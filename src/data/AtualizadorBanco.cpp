/*
 * Adds the columns an older database lacks. pendentes reads the system catalogue for ETQ and
 * TBLCONFIG and returns the ALTER statements, from instrucoes(), whose columns are missing.
 * AtualizarBancoIfNeeded runs each one through ExecutarSQLGenerico, which opens its own
 * transaction only when none is open. An "already exists" answer counts as success. A missing
 * privilege gets a Portuguese explanation naming the columns before the error is rethrown.
 */
#include "data/AtualizadorBanco.h"

#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QSet>
#include <firebird/Interface.h>
#include <vector>

namespace {

// The server says the column is already there. Older servers say so in words; Firebird 3 reports the
// duplicate row in its own field catalogue ("unsuccessful metadata update" + unique key violation).
bool colunaJaExiste(const FbError& erro)
{
    // Lower-cased so the phrases match whatever case the server uses.
    const QString texto = erro.message().toLower();
    if (texto.contains(QLatin1String("exists")) || texto.contains(QLatin1String("duplicate")) ||
        texto.contains(QLatin1String("already defined")))
        return true;
    // Both codes are required: an update failure without the key violation is a real error.
    return erro.hasCode(isc_no_meta_update) && erro.hasCode(isc_unique_key_violation);
}

// The column each statement adds, in the order of instrucoes().
struct Coluna
{
    QString tabela;
    QString nome;
};

const std::vector<Coluna>& colunas()
{
    // Pairs with instrucoes() by index, so both lists must keep the same length and order;
    // pendentes and AtualizarBancoIfNeeded look up statements by that index.
    static const std::vector<Coluna> lista = {
        {QStringLiteral("ETQ"), QStringLiteral("ESTAMPA")},
        {QStringLiteral("ETQ"), QStringLiteral("SKU")},
        {QStringLiteral("TBLCONFIG"), QStringLiteral("IMP_ZEBRA")},
        {QStringLiteral("ETQ"), QStringLiteral("PRECO")},
    };
    return lista;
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

QStringList AtualizadorBanco::pendentes(FbConnection& conexao)
{
    QSet<QString> existentes;
    // The catalogue names are padded with blanks, so TRIM makes keys such as "ETQ.SKU" that can be
    // compared with colunas().
    FbResultSet rs = conexao.query(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
        "WHERE RDB$RELATION_NAME IN ('ETQ', 'TBLCONFIG')"));
    while (rs.next())
        existentes.insert(rs.value(0).toString());
    // The catalogue result set is closed before any ALTER is run.
    rs.close();
    QStringList faltam;
    for (size_t i = 0; i < colunas().size(); ++i)
        if (!existentes.contains(colunas()[i].tabela + QLatin1Char('.') + colunas()[i].nome))
            faltam << instrucoes().at(qsizetype(i));
    return faltam;
}

QStringList AtualizadorBanco::AtualizarBancoIfNeeded(FbConnection& conexao)
{
    // Only what is missing is attempted: a user without the right to change the structure is refused
    // any ALTER, even one whose column is already there.
    const QStringList faltam = pendentes(conexao);
    for (const QString& sql : faltam) {
        try {
            ExecutarSQLGenerico(conexao, sql);
        } catch (FbError& erro) {
            // Only a privilege error gets the explanation; any other error is rethrown as
            // ExecutarSQLGenerico raised it.
            if (erro.hasCode(isc_no_priv)) {
                QStringList nomes;
                // Lists every column that pendentes found missing, in the order of colunas().
                for (size_t i = 0; i < colunas().size(); ++i)
                    if (faltam.contains(instrucoes().at(qsizetype(i))))
                        nomes << colunas()[i].tabela + QLatin1Char('.') + colunas()[i].nome;
                erro.definirExplicacao(
                    QStringLiteral("O banco de dados %1 tem a estrutura de uma versão anterior do Rotulim: "
                                   "faltam as colunas %2, e o usuário %3 não pode alterar a estrutura do "
                                   "banco. No computador do servidor, rode como root \"rotulim-db servidor "
                                   "atualizar\" e abra o Rotulim de novo.")
                        .arg(conexao.settings().database, nomes.join(QStringLiteral(", ")),
                             conexao.settings().user));
            }
            // The same object is rethrown, with the explanation set on it because it was caught by
            // non-const reference.
            throw;
        }
    }
    // Each returned statement either added its column or found that column already there.
    return faltam;
}

void AtualizadorBanco::ExecutarSQLGenerico(FbConnection& conexao, const QString& sql)
{
    bool iniciouTransacao = false;
    try {
        // Joins a transaction the caller already has open; only a transaction started here is
        // committed here.
        if (!conexao.inTransaction()) {
            conexao.startTransaction();
            iniciouTransacao = true;
        }
        conexao.execute(sql);
        if (iniciouTransacao)
            conexao.commit();
    } catch (const FbError& erro) {
        // Rolls back only the transaction this call started, and only while it is still open. The
        // rollback's own failure is swallowed.
        if (iniciouTransacao && conexao.inTransaction()) {
            try {
                conexao.rollback();
            } catch (const FbError&) {
                // the statement's own error is the one worth reporting
            }
        }
        // A column that already exists counts as done.
        if (colunaJaExiste(erro))
            return;
        // The message gains the SQL text, but the codes are kept, so hasCode checks made by
        // callers, such as isc_no_priv, still see the server's codes.
        throw FbError(QStringLiteral("Erro ao executar SQL: \r\n") + sql + QStringLiteral("\r\n") + erro.message(),
                      erro.codes());
    }
}
