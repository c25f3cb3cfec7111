/*
 * Copies a shop's local Firebird database into the server's database. The local file is opened
 * with the embedded engine, and its ETQ rows, COD_BARRAS rows and configuration row are read into
 * memory. It is closed before the server is touched. On the server, one transaction locks the
 * configuration row and collects the existing IDs and keys. It refuses any duplicate, then
 * inserts, either keeping the local IDs or renumbering from the generators. The server's
 * generators, barcode base, logo and printer are brought up to date. Counts and every imported
 * number are read back before the commit, and any failure rolls the transaction back.
 */
#include "ImportacaoServidor.h"

#include "RecusaSysdba.h"
#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

std::runtime_error erro(const QString& texto)
{
    return std::runtime_error(texto.toStdString());
}

// Column names in their table position order; a table that does not exist gives an empty list.
QStringList colunas(FbConnection& banco, const QString& tabela)
{
    FbResultSet rs = banco.query(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                                "RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                                 {tabela});
    QStringList nomes;
    while (rs.next())
        nomes << rs.value(0).toString();
    return nomes;
}

// Reads every row of the query fully into memory, each one a list of values in column order.
QList<QVariantList> linhas(FbConnection& banco, const QString& sql)
{
    FbResultSet rs = banco.query(sql);
    QList<QVariantList> todas;
    while (rs.next()) {
        QVariantList linha;
        for (int i = 0; i < rs.columnCount(); ++i)
            linha << rs.value(i);
        todas << linha;
    }
    return todas;
}

// The table name is concatenated into the SQL, so it must be a fixed, known name.
qint64 contar(FbConnection& banco, const QString& tabela)
{
    FbResultSet rs = banco.query(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    rs.next();
    const qint64 n = rs.value(0).toLongLong();
    rs.close();
    return n;
}

QString chave(const QVariant& a, const QVariant& b)
{
    // A NUL between the two parts keeps pairs such as ("A","BC") and ("AB","C") from giving the
    // same key.
    return a.toString() + QChar(0) + b.toString();
}

// Names only a few, and how many there are in all.
QString alguns(const QStringList& itens)
{
    // For example, 7 items give the first five joined by commas, followed by " e mais 2".
    constexpr int kMostrados = 5;
    QString texto = itens.mid(0, kMostrados).join(QStringLiteral(", "));
    if (itens.size() > kMostrados)
        texto += QStringLiteral(" e mais %1").arg(itens.size() - kMostrados);
    return texto;
}

// The generator at least at the highest ID, so the program's next ID is a new one.
void alcancar(FbConnection& banco, const QString& gerador, qint64 maior)
{
    // A step of 0 reads the current value; if it is below maior, a second call advances by the
    // gap. For example, a generator at 40 with a highest ID of 55 moves by 15, to 55.
    const qint64 atual = banco.nextGeneratorValue(gerador, 0);
    if (atual < maior)
        banco.nextGeneratorValue(gerador, int(maior - atual));
}

// COD_BARRAS rows as ID, REF, TAMANHO, COR, COD_BARRAS.
const QString kNumeros =
    QStringLiteral("SELECT ID, REF, TAMANHO, COR, COD_BARRAS FROM COD_BARRAS ORDER BY ID");

} // namespace

void ImportacaoServidor::executar(const OpcoesServidor& o, QTextStream& saida)
{
    const QFileInfo info(o.arquivo);
    if (!info.isFile())
        throw erro(QStringLiteral("o banco local %1 não existe").arg(o.arquivo));

    // The local file, through the embedded engine, read whole before the server is touched.
    FbConnectionSettings local;
    // The embedded engine opens the file directly, without the server.
    local.libraryFile = QStringLiteral("libfbclient.so.2");
    local.database = info.absoluteFilePath();
    local.embedded = true;
    FbConnection origem;
    try {
        origem.open(local);
    } catch (const FbError& e) {
        throw erro(QStringLiteral("não foi possível abrir o banco local %1 (feche o Rotulim que o usa).\n%2")
                       .arg(local.database, e.textoParaUsuario()));
    }
    const QStringList colunasEtq = colunas(origem, QStringLiteral("ETQ"));
    const QStringList colunasConfig = colunas(origem, QStringLiteral("TBLCONFIG"));
    // Positions in colunasEtq, which are also the positions in each ETQ row, since the SELECT
    // below lists these same columns in this order.
    const int posId = int(colunasEtq.indexOf(QStringLiteral("ID")));
    const int posRef = int(colunasEtq.indexOf(QStringLiteral("REF")));
    const int posCor = int(colunasEtq.indexOf(QStringLiteral("COR")));
    if (posId < 0 || posRef < 0 || posCor < 0 || !colunasConfig.contains(QStringLiteral("COD_BARRAS")))
        throw erro(QStringLiteral("%1 não é um banco do Rotulim").arg(local.database));
    // The rows keep the local column order, which the INSERT built from colunasEtq relies on.
    const QList<QVariantList> etq = linhas(
        origem, QStringLiteral("SELECT %1 FROM ETQ ORDER BY ID").arg(colunasEtq.join(QStringLiteral(", "))));
    const QList<QVariantList> numeros = linhas(origem, kNumeros);
    // A local database without IMP_ZEBRA still yields three columns through the '' placeholder, so
    // c[2] is valid either way.
    const bool temImpressora = colunasConfig.contains(QStringLiteral("IMP_ZEBRA"));
    const QList<QVariantList> config =
        linhas(origem, temImpressora
                           ? QStringLiteral("SELECT COD_BARRAS, LOGO, IMP_ZEBRA FROM TBLCONFIG WHERE ID = 1")
                           : QStringLiteral("SELECT COD_BARRAS, LOGO, '' FROM TBLCONFIG WHERE ID = 1"));
    // The local data is now all in memory, so the file is released before the server is opened.
    origem.close();
    if (config.isEmpty())
        throw erro(QStringLiteral("o banco local %1 não tem a linha de configuração (TBLCONFIG, ID 1)")
                       .arg(local.database));

    FbConnection destino;
    try {
        destino.open(o.conexaoSysdba());
    } catch (FbError& e) {
        RecusaSysdba::explicar(e, o.arquivoSenha, o.servidor);
        throw erro(QStringLiteral("não foi possível abrir o banco %1 no servidor %2. Nada foi importado.\n%3")
                       .arg(o.banco, o.servidor, e.textoParaUsuario()));
    }
    QStringList faltam;
    // Every local ETQ column must exist on the server; server columns missing from the local list
    // are simply left out of the INSERT.
    const QStringList colunasServidor = colunas(destino, QStringLiteral("ETQ"));
    for (const QString& c : colunasEtq)
        if (!colunasServidor.contains(c))
            faltam << c;
    if (!faltam.isEmpty())
        throw erro(QStringLiteral("o banco do servidor não tem as colunas %1 da tabela ETQ: atualize-o antes "
                                  "com rotulim-db servidor atualizar. Nada foi importado.")
                       .arg(faltam.join(QStringLiteral(", "))));

    // Holding the configuration row keeps every computer from issuing numbers until the commit.
    destino.startTransaction(10);
    try {
        const QList<QVariantList> configServidor = linhas(
            destino,
            QStringLiteral("SELECT COD_BARRAS, LOGO, IMP_ZEBRA FROM TBLCONFIG WHERE ID = 1 WITH LOCK"));
        if (configServidor.isEmpty())
            throw erro(
                QStringLiteral("o banco do servidor não tem a linha de configuração (TBLCONFIG, ID 1)"));

        QSet<QString> registros;
        QSet<qint64> idsEtq;
        qint64 maiorEtq = 0;
        // Collects the server's ETQ IDs and its highest ID, plus the REF/COR keys used for the
        // duplicate check.
        for (const QVariantList& l : linhas(destino, QStringLiteral("SELECT ID, REF, COR FROM ETQ"))) {
            idsEtq.insert(l[0].toLongLong());
            maiorEtq = std::max(maiorEtq, l[0].toLongLong());
            registros.insert(chave(l[1], l[2]));
        }
        QSet<QString> codigos;
        QSet<QString> refTamanhos;
        QSet<qint64> idsNumeros;
        qint64 maiorNumero = 0;
        // The same for COD_BARRAS. Codes are trimmed, so padding does not hide a duplicate.
        for (const QVariantList& l : linhas(destino, kNumeros)) {
            idsNumeros.insert(l[0].toLongLong());
            maiorNumero = std::max(maiorNumero, l[0].toLongLong());
            refTamanhos.insert(chave(l[1], l[2]));
            codigos.insert(l[4].toString().trimmed());
        }

        QStringList registrosRepetidos;
        QStringList numerosRepetidos;
        // Local IDs are kept only if none of them collides with a server ID; a single collision
        // renumbers every imported row.
        bool manterIdsEtq = true;
        for (const QVariantList& l : etq) {
            if (registros.contains(chave(l[posRef], l[posCor])))
                registrosRepetidos << QStringLiteral("%1/%2").arg(l[posRef].toString(), l[posCor].toString());
            manterIdsEtq = manterIdsEtq && !idsEtq.contains(l[posId].toLongLong());
        }
        bool manterIdsNumeros = true;
        for (const QVariantList& l : numeros) {
            const QString codigo = l[4].toString().trimmed();
            // A blank code is never a duplicate by value, but a REF and size pair already on the
            // server is always one.
            if ((!codigo.isEmpty() && codigos.contains(codigo)) || refTamanhos.contains(chave(l[1], l[2])))
                numerosRepetidos << QStringLiteral("%1 (REF %2, tamanho %3)")
                                        .arg(codigo, l[1].toString(), l[2].toString());
            manterIdsNumeros = manterIdsNumeros && !idsNumeros.contains(l[0].toLongLong());
        }
        // Throwing here is caught by the catch (...) below, which rolls the transaction back.
        if (!registrosRepetidos.isEmpty() || !numerosRepetidos.isEmpty()) {
            QString texto = QStringLiteral("o banco do servidor já tem");
            if (!registrosRepetidos.isEmpty())
                texto += QStringLiteral("\n  registros (REF/COR) que também estão em %1: %2")
                             .arg(local.database, alguns(registrosRepetidos));
            if (!numerosRepetidos.isEmpty())
                texto += QStringLiteral("\n  códigos de barras que também estão em %1: %2")
                             .arg(local.database, alguns(numerosRepetidos));
            texto += QStringLiteral("\nUm número não pode existir duas vezes. Nada foi importado.");
            throw erro(texto);
        }

        // The counts taken before the inserts are the basis of the check done before the commit.
        const qint64 etqAntes = contar(destino, QStringLiteral("ETQ"));
        const qint64 numerosAntes = contar(destino, QStringLiteral("COD_BARRAS"));

        QStringList marcadores;
        for (qsizetype i = 0; i < colunasEtq.size(); ++i)
            marcadores << QStringLiteral("?");
        const QString insercaoEtq =
            QStringLiteral("INSERT INTO ETQ (%1) VALUES (%2)")
                .arg(colunasEtq.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", ")));
        // New IDs come from the generators, which first pass every ID the server has.
        if (!manterIdsEtq)
            alcancar(destino, QStringLiteral("GEN_ETQ"), maiorEtq);
        if (!manterIdsNumeros)
            alcancar(destino, QStringLiteral("GEN_CODBARRAS"), maiorNumero);
        for (QVariantList l : etq) {
            if (!manterIdsEtq)
                l[posId] = qint32(destino.nextGeneratorValue(QStringLiteral("GEN_ETQ")));
            maiorEtq = std::max(maiorEtq, l[posId].toLongLong());
            destino.execute(insercaoEtq, l);
        }
        // What each imported number should read on the server, by its ID there.
        QHash<qint64, QVariantList> importados;
        for (QVariantList l : numeros) {
            if (!manterIdsNumeros)
                l[0] = qint32(destino.nextGeneratorValue(QStringLiteral("GEN_CODBARRAS")));
            maiorNumero = std::max(maiorNumero, l[0].toLongLong());
            destino.execute(
                QStringLiteral(
                    "INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES (?, ?, ?, ?, ?)"),
                l);
            importados.insert(l[0].toLongLong(), l);
        }
        // Raised once more, because kept local IDs may be higher than anything the generator has
        // issued.
        alcancar(destino, QStringLiteral("GEN_ETQ"), maiorEtq);
        alcancar(destino, QStringLiteral("GEN_CODBARRAS"), maiorNumero);

        // The base: the higher of the two, so neither side's next number was issued already.
        const QVariantList& c = config.first();
        const QVariantList& cs = configServidor.first();
        const QString baseLocal = c[0].toString().trimmed();
        const QString baseServidor = cs[0].toString().trimmed();
        // The bases are compared as numbers taken from the trimmed text. For example, local "120"
        // against server "95" gives "120". A tie, or text that is not a number (read as 0), keeps
        // the server's value.
        const QString base = baseLocal.toLongLong() > baseServidor.toLongLong() ? baseLocal : baseServidor;
        // The logo is copied only when the server has none and the local file has one; the printer
        // follows the same rule.
        const bool semLogo = cs[1].toByteArray().isEmpty() && !c[1].toByteArray().isEmpty();
        const bool semImpressora =
            cs[2].toString().trimmed().isEmpty() && !c[2].toString().trimmed().isEmpty();
        destino.execute(QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = ? WHERE ID = 1"), {base});
        if (semLogo)
            destino.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = ? WHERE ID = 1"), {c[1]});
        if (semImpressora)
            destino.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = ? WHERE ID = 1"), {c[2]});

        // Read back before the commit: a difference leaves the server as it was.
        const qint64 etqDepois = contar(destino, QStringLiteral("ETQ"));
        const qint64 numerosDepois = contar(destino, QStringLiteral("COD_BARRAS"));
        // The counts must have grown by exactly the number of rows inserted.
        if (etqDepois != etqAntes + etq.size() || numerosDepois != numerosAntes + numeros.size())
            throw erro(
                QStringLiteral("as contagens no servidor não conferem (ETQ %1 de %2, COD_BARRAS %3 de %4). "
                               "Nada foi importado.")
                    .arg(etqDepois)
                    .arg(etqAntes + etq.size())
                    .arg(numerosDepois)
                    .arg(numerosAntes + numeros.size()));
        qint64 conferidos = 0;
        // Every server number is read back, and rows that were not imported are skipped. Columns 1
        // to 4 are compared as text with what was inserted.
        for (const QVariantList& l : linhas(destino, kNumeros)) {
            const auto esperado = importados.constFind(l[0].toLongLong());
            if (esperado == importados.constEnd())
                continue;
            for (int i = 1; i < 5; ++i)
                if (l[i].toString() != esperado.value()[i].toString())
                    throw erro(QStringLiteral("o código de barras %1 foi lido no servidor diferente do banco "
                                              "local. Nada foi importado.")
                                   .arg(esperado.value()[4].toString()));
            ++conferidos;
        }
        // Each imported ID must have been found exactly once.
        if (conferidos != numeros.size())
            throw erro(QStringLiteral("%1 dos %2 códigos de barras não foram achados no servidor. Nada foi "
                                      "importado.")
                           .arg(numeros.size() - conferidos)
                           .arg(numeros.size()));
        destino.commit();

        saida << "Importado de " << local.database << " para " << o.servidor << ":" << o.banco << ":"
              << Qt::endl
              << "  " << etq.size() << " registros de etiqueta (ETQ)"
              << (manterIdsEtq ? "" : ", com IDs novos do servidor") << Qt::endl
              << "  " << numeros.size() << " códigos de barras emitidos (COD_BARRAS), conferidos um a um"
              << (manterIdsNumeros ? "" : ", com IDs novos do servidor") << Qt::endl
              << "  base dos códigos de barras: " << base << Qt::endl;
        if (semLogo)
            saida << "  logo da loja copiado" << Qt::endl;
        if (semImpressora)
            saida << "  impressora Zebra copiada: " << c[2].toString() << Qt::endl;
    } catch (const FbError& e) {
        // A server error rolls back if a transaction is still open, and a lock conflict gets its
        // own message.
        if (destino.inTransaction())
            destino.rollback();
        if (e.isLockConflict())
            throw erro(
                QStringLiteral("um computador está emitindo códigos de barras no servidor neste momento: "
                               "feche o Rotulim nos computadores e rode o comando de novo. Nada foi "
                               "importado."));
        throw erro(QStringLiteral("a importação falhou. Nada foi importado.\n%1").arg(e.textoParaUsuario()));
    } catch (...) {
        if (destino.inTransaction())
            destino.rollback();
        throw;
    }
}
