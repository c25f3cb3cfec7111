/*
 * Fills a fresh database inside one transaction. It runs the statements of the built-in demo.sql,
 * then for each entry of imagens reads that record's MODELO and COR, draws a picture with
 * DesenhoDemo and stores it in IMAGEM. It then sets the logo in row 1 of TBLCONFIG and counts ETQ
 * for the summary. Any exception rolls the transaction back and is rethrown, so a half-filled
 * database is never committed.
 */
#include "BancoDemo.h"

#include "DesenhoDemo.h"
#include "data/CriadorBanco.h"
#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QFile>

namespace {

using DesenhoDemo::Forma;

// Which demonstration records get a product picture, in what shape, colour and file format.
struct Imagem
{
    int id;
    Forma forma;
    const char* cor;
    const char* formato;
};

// Every id here must exist in demo.sql, or preencher throws FbError; formato is the file format
// passed to DesenhoDemo::produto.
const Imagem imagens[] = {
    {1, Forma::Tenis, "#6f4e37", "JPG"},        // Tênis Casual Couro, Marrom Café
    {4, Forma::Sandalia, "#e3bc9a", "PNG"},     // Sandália Salto Bloco, Nude
    {6, Forma::Bota, "#5c4033", "JPG"},         // Bota Cano Curto, Café
    {8, Forma::TenisCorrida, "#8c8c8c", "PNG"}, // Tênis Corrida Leve, Cinza Mescla
    {13, Forma::Camiseta, "#1f2a44", "PNG"},    // Camiseta Básica, Azul-Marinho
    {18, Forma::Vestido, "#9fd8cb", "JPG"},     // Vestido Midi Floral, Verde Água
    {19, Forma::Bolsa, "#b5793e", "JPG"},       // Bolsa Transversal, Caramelo
};

// The ":/" path reads from the Qt resources compiled into the tool; a missing one throws FbError,
// so the caller handles it like a database error.
QString lerRecurso(const QString& nome)
{
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FbError(
            QStringLiteral("Os dados de demonstração não estão embutidos no programa (%1).").arg(nome));
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace

BancoDemo::Resumo BancoDemo::preencher(FbConnection& conexao)
{
    Resumo resumo;
    conexao.startTransaction();
    try {
        for (const QString& sql :
             CriadorBanco::dividirInstrucoes(lerRecurso(QStringLiteral(":/db/demo.sql"))))
            conexao.execute(sql);

        for (const Imagem& imagem : imagens) {
            FbResultSet registro =
                conexao.query(QStringLiteral("SELECT MODELO, COR FROM ETQ WHERE ID = ?"), {imagem.id});
            if (!registro.next())
                throw FbError(
                    QStringLiteral("A etiqueta %1 de demonstração não existe no demo.sql.").arg(imagem.id));
            // The caption joins model and colour, e.g. record 1 gives "Tênis Casual Couro · Marrom
            // Café".
            const QString legenda = registro.value(QStringLiteral("MODELO")).toString() +
                                    QStringLiteral(" · ") + registro.value(QStringLiteral("COR")).toString();
            registro.close();
            const QByteArray bytes = DesenhoDemo::produto(
                imagem.forma, QColor(QString::fromLatin1(imagem.cor)), legenda, imagem.formato);
            conexao.execute(QStringLiteral("UPDATE ETQ SET IMAGEM = ? WHERE ID = ?"), {bytes, imagem.id});
            ++resumo.imagens;
        }

        conexao.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = ? WHERE ID = 1"), {DesenhoDemo::logo()});

        FbResultSet total = conexao.query(QStringLiteral("SELECT COUNT(*) FROM ETQ"));
        // When the count returns no row, etiquetas keeps its default of 0.
        if (total.next())
            resumo.etiquetas = total.value(0).toInt();
        total.close();
        conexao.commit();
    } catch (...) {
        // The rollback runs only while a transaction is still open, so it is skipped if the
        // transaction has already ended.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
    return resumo;
}
