#include "labels/EmissorCodigoBarras.h"

#include "data/Aparar.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "labels/Ean13.h"
#include "labels/ErroEtiqueta.h"

#include <utility>

const QString EmissorCodigoBarras::kOutroComputador =
    QStringLiteral("Outro computador está imprimindo etiquetas neste momento. Aguarde e tente novamente.");

const QString EmissorCodigoBarras::kEdicaoAberta =
    QStringLiteral("Uma edição está em andamento: salve ou cancele a edição antes de gerar etiquetas.");

QString EmissorCodigoBarras::codigoPara(const RegistroEtiqueta& registro, const QString& tamanho)
{
    const QString existente = conhecido(registro, tamanho);
    if (!existente.isNull())
        return existente;
    return emitir(registro, tamanho);
}

QString EmissorCodigoBarras::conhecido(const RegistroEtiqueta& registro, const QString& tamanho)
{
    if (!Aparar(registro.COD_BARRAS).isEmpty())
        return registro.COD_BARRAS;
    return procurar(registro.REF, tamanho);
}

QString EmissorCodigoBarras::procurar(const QString& ref, const QString& tamanho)
{
    FbResultSet rs =
        m_conexao.query(QStringLiteral("select * from cod_barras where ref=:ref and tamanho=:numero"),
                        QVariantMap{{QStringLiteral("ref"), ref}, {QStringLiteral("numero"), tamanho}});
    if (!rs.next())
        return {};
    const QString codigo = rs.value(QStringLiteral("COD_BARRAS")).toString();
    return codigo.isNull() ? QStringLiteral("") : codigo;
}

void EmissorCodigoBarras::iniciarGrupo()
{
    m_grupo = true;
    m_novosNoGrupo = 0;
}

void EmissorCodigoBarras::concluirGrupo()
{
    if (m_grupo && m_transacaoPropria) {
        try {
            m_conexao.commit();
            m_transacaoPropria = false;
        } catch (...) {
            desfazerGrupo();
            throw;
        }
        m_emitidos += m_novosNoGrupo;
    }
    m_grupo = false;
    m_novosNoGrupo = 0;
}

void EmissorCodigoBarras::desfazerGrupo()
{
    if (m_grupo)
        desfazer();
    m_grupo = false;
    m_novosNoGrupo = 0;
}

QString EmissorCodigoBarras::emitir(const RegistroEtiqueta& registro, const QString& tamanho)
{
    // Only this transaction waits for a lock: a concurrent issuer holds the row for a moment only.
    if (!m_transacaoPropria) {
        if (m_conexao.inTransaction())
            throw ErroEtiqueta(kEdicaoAberta);
        m_conexao.startTransaction(unsigned(std::max<qint64>(1, m_espera.count())));
        m_transacaoPropria = true;
    }
    m_novo = false;
    try {
        const QString numero = emitirNaTransacao(registro, tamanho);
        if (m_grupo) {
            m_novosNoGrupo += m_novo ? 1 : 0;
            return numero;
        }
        m_conexao.commit();
        m_transacaoPropria = false;
        m_emitidos += m_novo ? 1 : 0;
        return numero;
    } catch (...) {
        if (m_grupo)
            desfazerGrupo();
        else
            desfazer();
        throw;
    }
}

QString EmissorCodigoBarras::emitirNaTransacao(const RegistroEtiqueta& registro, const QString& tamanho)
{
    const QString base = travarBase();

    // Someone may have issued this size between our lookup and the lock.
    const QString existente = procurar(registro.REF, tamanho);
    if (!existente.isNull())
        return existente;

    const QString numero = base + QString::number(Ean13::digitoVerificador(base));
    const qint64 id = m_conexao.nextGeneratorValue(QStringLiteral("GEN_CODBARRAS"));
    m_conexao.execute(
        QStringLiteral("INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES (?, ?, ?, ?, ?)"),
        {qint32(id), registro.REF, tamanho, registro.COR, numero});
    const QString proximaBase =
        QString::number(numero.left(12).toLongLong() + 1).rightJustified(12, QLatin1Char('0'));
    m_conexao.execute(QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = ? WHERE ID = 1"), {proximaBase});
    m_novo = true;
    return numero;
}

QString EmissorCodigoBarras::travarBase()
{
    // The lock makes a concurrent issuer wait for this one instead of reading the same base; after the
    // wait the row is read as the other one committed it. A wait that runs out is a lock conflict.
    try {
        FbResultSet conf =
            m_conexao.query(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1 WITH LOCK"));
        if (!conf.next())
            throw ErroEtiqueta(
                QStringLiteral("A linha de configuração (TBLCONFIG, ID 1) não existe no banco de dados."));
        return conf.value(0).toString();
    } catch (const FbError& e) {
        if (e.isLockConflict())
            throw ErroEtiqueta(kOutroComputador);
        throw;
    }
}

void EmissorCodigoBarras::desfazer()
{
    if (!std::exchange(m_transacaoPropria, false) || !m_conexao.inTransaction())
        return;
    try {
        m_conexao.rollback();
    } catch (const FbError&) {
    }
}
