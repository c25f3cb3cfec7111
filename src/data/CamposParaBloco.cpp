/*
 * Packs texts on the C++ side and produces the PSQL pieces that unpack them inside the block. Both
 * sides rely on the same rules: a four-digit length prefix, lengths counted in code points, and no
 * field longer than kMaximoCampo.
 */
#include "data/CamposParaBloco.h"

#include <QList>
#include <stdexcept>

namespace {

// Counts code points, not UTF-16 units, so a character outside the BMP counts once, as CHAR_LENGTH
// counts it on a UTF8 text.
qsizetype caracteres(const QString& texto)
{
    return texto.toUcs4().size();
}

} // namespace

bool CamposParaBloco::cabe(const QString& campo)
{
    return caracteres(campo) <= kMaximoCampo;
}

void CamposParaBloco::acrescentar(const QString& campo)
{
    const qsizetype n = caracteres(campo);
    if (n > kMaximoCampo)
        throw std::length_error("campo longo demais");
    // A field of "abc" is sent as "0003abc" and adds 7 to m_caracteres; the limit of 333 always
    // fits in four digits.
    m_texto += QString::number(n).rightJustified(4, QLatin1Char('0'));
    m_texto += campo;
    m_caracteres += 4 + n;
}

QString CamposParaBloco::tipoParametro() const
{
    return m_caracteres > kMaximoTexto ? QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET UTF8")
                                       : QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8").arg(kMaximoTexto);
}

QString CamposParaBloco::declaracoes()
{
    return QStringLiteral(R"(DECLARE TOTAL INTEGER;
DECLARE LIDOS INTEGER = 0;
DECLARE BUF VARCHAR(3100) CHARACTER SET UTF8 = '';
DECLARE P INTEGER = 1;
DECLARE N INTEGER;
)");
}

QString CamposParaBloco::haMais()
{
    return QStringLiteral("P <= CHAR_LENGTH(BUF) OR LIDOS < TOTAL");
}

QString CamposParaBloco::inicio()
{
    return QStringLiteral("  TOTAL = COALESCE(CHAR_LENGTH(PEDIDOS), 0);\n");
}

// The window keeps at least three whole fields ahead of the reading.
QString CamposParaBloco::encherJanela()
{
    // One field takes at most 4 + 333 = 337 characters, so three take 1011. The window is refilled
    // below 1012, so at most 1011 kept plus 2000 read gives 3011, which fits BUF's 3100.
    return QStringLiteral(R"(    IF (CHAR_LENGTH(BUF) - P + 1 < 1012 AND LIDOS < TOTAL) THEN
    BEGIN
      BUF = SUBSTRING(BUF FROM P) || CAST(SUBSTRING(PEDIDOS FROM LIDOS + 1 FOR 2000) AS VARCHAR(2000) CHARACTER SET UTF8);
      LIDOS = LIDOS + 2000;
      P = 1;
    END
)");
}

QString CamposParaBloco::ler(const QString& variavel)
{
    // Reads the four-digit length at P, takes that many characters after it, and moves P past
    // both.
    return QStringLiteral(R"(    N = CAST(SUBSTRING(BUF FROM P FOR 4) AS INTEGER);
    %1 = SUBSTRING(BUF FROM P + 4 FOR N);
    P = P + 4 + N;
)")
        .arg(variavel);
}
