#include "labels/EmissorCodigoBarras.h"

#include "data/Aparar.h"
#include "data/CamposParaBloco.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "labels/Ean13.h"
#include "labels/ErroEtiqueta.h"

#include <QScopeGuard>

const QString EmissorCodigoBarras::kOutroComputador =
    QStringLiteral("Outro computador está imprimindo etiquetas neste momento. Aguarde e tente novamente.");

const QString EmissorCodigoBarras::kEdicaoAberta =
    QStringLiteral("Uma edição está em andamento: salve ou cancele a edição antes de gerar etiquetas.");

namespace {

// What the statement says of each size.
enum Estado {
    kConhecido = 0, // issued before (CODIGO, null when the row has none)
    kNovo = 1,      // issued now
    kFalta = 2,     // none yet, and issuing was not allowed
    kSemConfig = 3, // no configuration row: nothing more was done
    kBaseRuim = 4,  // the base (BASE) gives no number: nothing more was done
};

// The statement: for each size, in order, what the window's generation did one statement at a time.
// The sizes travel as one text (CamposParaBloco), each as its reference, colour and size. The texts are
// of the database's character set; in a database of character set NONE they go as WIN1252 bytes, as the
// client sends a parameter of such a column: through variables of that character set, since a variable
// of character set NONE takes the connection's UTF-8 bytes.
QString instrucao(const CamposParaBloco& campos)
{
    return QStringLiteral(R"(EXECUTE BLOCK (PEDIDOS %1 = ?, EMITIR SMALLINT = ?)
RETURNS (IDX INTEGER, ESTADO SMALLINT, CODIGO VARCHAR(333), BASE VARCHAR(333))
AS
%2DECLARE R VARCHAR(333) CHARACTER SET UTF8;
DECLARE C VARCHAR(333) CHARACTER SET UTF8;
DECLARE T VARCHAR(333) CHARACTER SET UTF8;
DECLARE VREF VARCHAR(333);
DECLARE VCOR VARCHAR(333);
DECLARE VTAM VARCHAR(333);
DECLARE WREF VARCHAR(333) CHARACTER SET WIN1252;
DECLARE WCOR VARCHAR(333) CHARACTER SET WIN1252;
DECLARE WTAM VARCHAR(333) CHARACTER SET WIN1252;
DECLARE NENHUM SMALLINT;
DECLARE ACHOU SMALLINT;
DECLARE I INTEGER;
DECLARE CH VARCHAR(1) CHARACTER SET UTF8;
DECLARE SOMA INTEGER;
DECLARE NOVO_ID BIGINT;
DECLARE PROXIMA VARCHAR(30);
BEGIN
  SELECT IIF(COALESCE(TRIM(RDB$CHARACTER_SET_NAME), 'NONE') = 'NONE', 1, 0) FROM RDB$DATABASE INTO NENHUM;
%3  IDX = 0;
  WHILE (%4) DO
  BEGIN
%5%6%7%8    IDX = IDX + 1;
    IF (NENHUM = 1) THEN
    BEGIN
      WREF = R;
      WCOR = C;
      WTAM = T;
    END
    ELSE
    BEGIN
      VREF = R;
      VCOR = C;
      VTAM = T;
    END

    CODIGO = NULL;
    BASE = NULL;
    ACHOU = 0;
    IF (NENHUM = 1) THEN
      FOR SELECT FIRST 1 COD_BARRAS FROM COD_BARRAS WHERE REF = :WREF AND TAMANHO = :WTAM INTO :CODIGO DO
        ACHOU = 1;
    ELSE
      FOR SELECT FIRST 1 COD_BARRAS FROM COD_BARRAS WHERE REF = :VREF AND TAMANHO = :VTAM INTO :CODIGO DO
        ACHOU = 1;
    IF (ACHOU = 0 AND EMITIR = 0) THEN
    BEGIN
      ESTADO = 2;
      SUSPEND;
      EXIT;
    END
    IF (ACHOU = 0) THEN
    BEGIN
      -- The lock makes a concurrent issuer wait for this one; after the wait the row is read as the
      -- other one committed it. Someone may have issued this size before the lock was had.
      SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1 WITH LOCK INTO :BASE;
      IF (ROW_COUNT = 0) THEN
      BEGIN
        ESTADO = 3;
        SUSPEND;
        EXIT;
      END
      IF (NENHUM = 1) THEN
        FOR SELECT FIRST 1 COD_BARRAS FROM COD_BARRAS WHERE REF = :WREF AND TAMANHO = :WTAM INTO :CODIGO DO
          ACHOU = 1;
      ELSE
        FOR SELECT FIRST 1 COD_BARRAS FROM COD_BARRAS WHERE REF = :VREF AND TAMANHO = :VTAM INTO :CODIGO DO
          ACHOU = 1;
    END
    IF (ACHOU = 1) THEN
      ESTADO = 0;
    ELSE
    BEGIN
      IF (BASE IS NULL OR CHAR_LENGTH(BASE) <> 12) THEN
        ESTADO = 4;
      ELSE
      BEGIN
        I = 1;
        SOMA = 0;
        WHILE (I <= 12 AND ESTADO IS DISTINCT FROM 4) DO
        BEGIN
          CH = SUBSTRING(BASE FROM I FOR 1);
          IF (CH < '0' OR CH > '9') THEN
            ESTADO = 4;
          ELSE
            SOMA = SOMA + CAST(CH AS INTEGER) * IIF(MOD(I, 2) = 1, 1, 3);
          I = I + 1;
        END
      END
      IF (ESTADO = 4) THEN
      BEGIN
        SUSPEND;
        EXIT;
      END
      CODIGO = BASE || CAST(MOD(10 - MOD(SOMA, 10), 10) AS VARCHAR(1));
      NOVO_ID = GEN_ID(GEN_CODBARRAS, 1);
      IF (NENHUM = 1) THEN
        INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES (:NOVO_ID, :WREF, :WTAM, :WCOR, :CODIGO);
      ELSE
        INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES (:NOVO_ID, :VREF, :VTAM, :VCOR, :CODIGO);
      PROXIMA = CAST(CAST(BASE AS BIGINT) + 1 AS VARCHAR(30));
      IF (CHAR_LENGTH(PROXIMA) < 12) THEN
        PROXIMA = LPAD(PROXIMA, 12, '0');
      UPDATE TBLCONFIG SET COD_BARRAS = :PROXIMA WHERE ID = 1;
      ESTADO = 1;
    END
    SUSPEND;
    ESTADO = NULL;
  END
END)")
        .arg(campos.tipoParametro(), CamposParaBloco::declaracoes(), CamposParaBloco::inicio(),
             CamposParaBloco::haMais(), CamposParaBloco::encherJanela(),
             CamposParaBloco::ler(QStringLiteral("R")), CamposParaBloco::ler(QStringLiteral("C")),
             CamposParaBloco::ler(QStringLiteral("T")));
}

void acrescentarCampo(CamposParaBloco& campos, const QString& campo)
{
    if (!CamposParaBloco::cabe(campo))
        throw ErroEtiqueta(QStringLiteral("Texto longo demais para o código de barras: %1").arg(campo));
    campos.acrescentar(campo);
}

} // namespace

QString EmissorCodigoBarras::codigoPara(const RegistroEtiqueta& registro, const QString& tamanho)
{
    return codigosPara({Pedido{registro, {tamanho}}}).value(0).value(0);
}

QString EmissorCodigoBarras::conhecido(const RegistroEtiqueta& registro, const QString& tamanho)
{
    if (!Aparar(registro.COD_BARRAS).isEmpty())
        return registro.COD_BARRAS;
    FbResultSet rs = m_conexao.query(
        QStringLiteral("select * from cod_barras where ref=:ref and tamanho=:numero"),
        QVariantMap{{QStringLiteral("ref"), registro.REF}, {QStringLiteral("numero"), tamanho}});
    if (!rs.next())
        return {};
    const QString codigo = rs.value(QStringLiteral("COD_BARRAS")).toString();
    return codigo.isNull() ? QStringLiteral("") : codigo;
}

QVector<QStringList> EmissorCodigoBarras::codigosPara(const QVector<Pedido>& pedidos)
{
    // The record's own EAN needs nothing from the database; every other size goes to the statement.
    QVector<QStringList> codigos(pedidos.size());
    QVector<std::pair<qsizetype, qsizetype>> destino; // (pedido, size) of each size sent
    CamposParaBloco campos;
    for (qsizetype p = 0; p < pedidos.size(); ++p) {
        const Pedido& pedido = pedidos[p];
        const bool proprio = !Aparar(pedido.registro.COD_BARRAS).isEmpty();
        codigos[p] = proprio ? QStringList(pedido.tamanhos.size(), pedido.registro.COD_BARRAS)
                             : QStringList(pedido.tamanhos.size(), QString());
        if (proprio)
            continue;
        for (qsizetype t = 0; t < pedido.tamanhos.size(); ++t) {
            acrescentarCampo(campos, pedido.registro.REF);
            acrescentarCampo(campos, pedido.registro.COR);
            acrescentarCampo(campos, pedido.tamanhos[t]);
            destino.append({p, t});
        }
    }
    if (destino.isEmpty())
        return codigos;

    // Only this transaction waits for a lock: a concurrent issuer holds the row for a moment only.
    const bool propria = !m_conexao.inTransaction();
    const bool emitir = propria || m_naTransacaoAtual;
    if (propria)
        m_conexao.startTransaction(unsigned(std::max<qint64>(1, m_espera.count())));
    auto desfazer = qScopeGuard([&] {
        if (propria && m_conexao.inTransaction()) {
            try {
                m_conexao.rollback();
            } catch (const FbError&) {
            }
        }
    });
    int novos = 0;
    try {
        FbResultSet rs = m_conexao.query(instrucao(campos), {campos.texto(), emitir ? 1 : 0});
        while (rs.next()) {
            const qsizetype i = rs.value(0).toInt() - 1;
            const int estado = rs.value(1).toInt();
            if (i < 0 || i >= destino.size())
                throw FbError(QStringLiteral("Resposta inesperada ao emitir códigos de barras."));
            switch (estado) {
            case kConhecido:
            case kNovo: {
                const QString codigo = rs.value(2).toString();
                codigos[destino[i].first][destino[i].second] = codigo.isNull() ? QStringLiteral("") : codigo;
                novos += estado == kNovo ? 1 : 0;
                break;
            }
            case kFalta:
                throw ErroEtiqueta(kEdicaoAberta);
            case kSemConfig:
                throw ErroEtiqueta(QStringLiteral(
                    "A linha de configuração (TBLCONFIG, ID 1) não existe no banco de dados."));
            case kBaseRuim:
                // Ean13 says what is wrong with it.
                Ean13::digitoVerificador(rs.value(3).toString());
                [[fallthrough]];
            default:
                throw FbError(QStringLiteral("Resposta inesperada ao emitir códigos de barras."));
            }
        }
        if (propria)
            m_conexao.commit();
    } catch (const FbError& e) {
        if (e.isLockConflict())
            throw ErroEtiqueta(kOutroComputador);
        throw;
    }
    desfazer.dismiss();
    m_emitidos += novos;
    return codigos;
}
