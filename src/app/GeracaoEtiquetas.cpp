#include "app/GeracaoEtiquetas.h"

#include "app/ExibirMensagem.h"
#include "app/PreviewEtiquetas.h"
#include "data/Aparar.h"
#include "data/FbConnection.h"
#include "data/Tamanhos.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/GeradorEtiquetas.h"
#include "zebra/ImpressoraCups.h"
#include "zebra/Impressoras.h"
#include "zebra/ImprimirEtiquetasZebra.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

namespace {

void erro(const QString& texto)
{
    ExibirMensagem(QStringLiteral("Erro!"), texto, {QStringLiteral("OK")}, 2);
}
} // namespace

GeracaoEtiquetas::GeracaoEtiquetas(FbConnection& conexao, FonteGeracao fonte, QWidget* janela)
    : m_conexao(conexao), m_fonte(std::move(fonte)), m_janela(janela), m_despacho(m_fonte.imagens),
      m_hoje([] { return QDate::currentDate(); }), m_impressoraRaw(std::make_unique<ImpressoraCups>())
{
}

GeracaoEtiquetas::~GeracaoEtiquetas() = default;

void GeracaoEtiquetas::definirImpressoraRaw(std::unique_ptr<ImpressoraRaw> impressora)
{
    m_impressoraRaw = std::move(impressora);
}

void GeracaoEtiquetas::GerarEtiquetas()
{
    const QString tipo = GeradorEtiquetas::tipoLimpo(m_fonte.tipoMostrado());
    GeradorEtiquetas::TextosQuantidade quantidades;
    for (size_t i = 0; i < Tamanhos.size(); ++i)
        quantidades[i] = m_fonte.textoEditor(CatalogoTamanhos::nomeEditor(Tamanhos[i]));

    // A typo in a quantity (99999) must not print a season's stock: a large job is asked first, before
    // any number is issued.
    const qint64 total = GeradorEtiquetas::total(quantidades);
    if (total > kPerguntarAcimaDe &&
        ExibirMensagem(QStringLiteral("Confirmação"),
                       QStringLiteral("Gerar %1 etiquetas?").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total)),
                       {QStringLiteral("Sim"), QStringLiteral("Não")}, 3) != 0)
        return;

    // A new store for every generation: if issuing a number fails, nothing of this one is printed.
    m_linhas.clear();
    EmissorCodigoBarras emissor(m_conexao);
    m_linhas = GeradorEtiquetas::expandir(m_fonte.registro(), tipo, quantidades, &emissor);
    if (m_linhas.isEmpty()) {
        erro(QStringLiteral("Nada encontrado para gerar etiqueta"));
        return;
    }

    const DespachoEtiquetas::Resultado r = m_despacho.preparar(tipo);
    switch (r.acao) {
    case DespachoEtiquetas::Resultado::Acao::Nada:
        return;
    case DespachoEtiquetas::Resultado::Acao::Zebra:
        imprimirZebra(r.comCodigoBarras);
        return;
    case DespachoEtiquetas::Resultado::Acao::Preview:
        if (r.avisarSemImagem)
            erro(QStringLiteral("Necessário colocar uma imagem"));
        PreviewEtiquetas::abrir(TrabalhoEtiquetas(*r.layout, m_linhas, m_hoje(), tipo), m_janela);
        return;
    }
}

void GeracaoEtiquetas::imprimirZebra(bool comCodigoBarras)
{
    // The setting is read afresh: a printer saved a moment ago is used without restarting.
    QString impressora;
    {
        FbResultSet conf = m_conexao.query(QStringLiteral("select * from TBLCONFIG"));
        if (conf.next() && conf.indexOf(QStringLiteral("IMP_ZEBRA")) >= 0)
            impressora = Aparar(conf.value(QStringLiteral("IMP_ZEBRA")).toString());
    }
    if (impressora.isEmpty()) {
        erro(QStringLiteral(
            "Impressora Zebra não configurada. Configure o campo IMP_ZEBRA na tabela de configuração."));
        return;
    }
    if (!Impressoras::ImpressoraExiste(impressora)) {
        erro(QStringLiteral("A impressora configurada não está instalada no Windows:\r\n") + impressora);
        return;
    }
    const QImage logo = m_fonte.imagens().logo; // a copy for this job only, released on every path
    if (logo.isNull()) {
        erro(QStringLiteral("Logo não carregada. Configure o LOGO na tabela de configuração."));
        return;
    }
    // Past a second of sending, a progress window with "Cancelar"; the window is painted meanwhile.
    QProgressDialog progresso(QStringLiteral("Enviando etiquetas para a Zebra..."), QStringLiteral("Cancelar"), 0,
                              int(std::min<qsizetype>(m_linhas.size(), INT_MAX)), m_janela);
    progresso.setWindowTitle(QStringLiteral("Rotulim"));
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(1000);
    try {
        ImprimirEtiquetasZebra(impressora, m_linhas, logo, comCodigoBarras, *m_impressoraRaw,
                               [&](qsizetype feitas, qsizetype) {
                                   progresso.setValue(int(std::min<qsizetype>(feitas, INT_MAX)));
                                   QCoreApplication::processEvents();
                                   return !progresso.wasCanceled();
                               });
    } catch (const ImpressaoCancelada&) {
        ExibirMensagem(QStringLiteral("Rotulim"),
                       QStringLiteral("Envio cancelado: a impressão foi retirada da fila da Zebra %1.").arg(impressora),
                       {QStringLiteral("OK")}, 0);
        return;
    }
    progresso.reset();
    ExibirMensagem(QStringLiteral("Ok!"), QStringLiteral("Etiquetas enviadas para a Zebra:\r\n") + impressora,
                   {QStringLiteral("OK")}, 0);
}
