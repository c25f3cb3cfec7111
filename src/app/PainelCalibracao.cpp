/*
 * Builds the calibration group and moves settings between its fields and CalibracaoImpressoras.
 * The fields are the printer, the label type, the horizontal and vertical offsets and the PDF
 * resolution. Choosing a printer shows the offset saved for it. Saving and printing a test both
 * read the fields through lerCampos, which shows one message and stops at the first bad field.
 * Saving stores the offsets and resolution and shows them as read back. The test print takes its
 * destination from the saved calibration but swaps in the offset typed in the fields.
 */
#include "app/PainelCalibracao.h"

#include "app/DestinoDaImpressora.h"
#include "app/ExecutarProtegido.h"
#include "app/ExibirMensagem.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/FabricaLayouts.h"
#include "layouts/engine/EtiquetaCalibracao.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "printing/Impressoras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>
#include <stdexcept>

namespace {

// Brazilian Portuguese formatting, so millimetres are shown with a decimal comma.
const QLocale kPortugues(QLocale::Portuguese, QLocale::Brazil);

QString emMm(double mm)
{
    // Negative zero compares equal to zero and is replaced, so it shows "0,0" and not "-0,0"; one
    // decimal, e.g. 2.5 gives "2,5".
    return kPortugues.toString(mm == 0 ? 0.0 : mm, 'f', 1);
}

void avisar(const QString& texto)
{
    ExibirMensagem(QStringLiteral("Erro!"), texto, {QStringLiteral("OK")}, 2);
}

template <typename T> T* criar(QWidget* pai, const char* nome, const QRect& geometria)
{
    auto* w = new T(pai);
    w->setObjectName(QString::fromLatin1(nome));
    w->setGeometry(geometria);
    return w;
}

// A caption at the left of its control, which it names for keyboard and screen readers.
void legendar(QWidget* pai, const QString& texto, QWidget* controle, int x = 12)
{
    auto* legenda = new QLabel(texto, pai);
    // The caption fills the row from x up to 6 px before the control; with the defaults and a
    // control at x 140 that is 122 px wide.
    legenda->setGeometry(x, controle->y(), controle->x() - x - 6, controle->height());
    legenda->setBuddy(controle);
    controle->setAccessibleName(texto);
}

} // namespace

PainelCalibracao::PainelCalibracao(QWidget* parent)
    : QGroupBox(QStringLiteral("Calibração de impressão"), parent)
{
    setObjectName(QStringLiteral("grpCalibracao"));

    m_cbbImpressora = criar<QComboBox>(this, "cbbImpressoraCalibracao", {140, 28, 330, 24});
    legendar(this, QStringLiteral("Impressora:"), m_cbbImpressora);
    m_cbbTipoEtiqueta = criar<QComboBox>(this, "cbbTipoCalibracao", {140, 60, 330, 24});
    legendar(this, QStringLiteral("Etiqueta de teste:"), m_cbbTipoEtiqueta);
    // The label type list is filled before any offset is shown.
    atualizarTipos();

    m_edtHorizontal = criar<QLineEdit>(this, "edtDeslocamentoHorizontal", {140, 92, 70, 24});
    legendar(this, QStringLiteral("Horizontal (mm):"), m_edtHorizontal);
    m_edtVertical = criar<QLineEdit>(this, "edtDeslocamentoVertical", {350, 92, 70, 24});
    legendar(this, QStringLiteral("Vertical (mm):"), m_edtVertical, 230);
    auto* dica =
        new QLabel(QStringLiteral("Valores positivos movem a impressão para a direita e para baixo."), this);
    dica->setGeometry(12, 120, 458, 18);

    m_cbbResolucaoPdf = criar<QComboBox>(this, "cbbResolucaoPdf", {140, 144, 330, 24});
    legendar(this, QStringLiteral("Resolução do PDF:"), m_cbbResolucaoPdf);
    // Item data 0 stands for the automatic choice; the fixed resolutions carry their dpi as data.
    m_cbbResolucaoPdf->addItem(QStringLiteral("Automática (203 dpi rolo, 300 dpi folha)"), 0);
    for (const int dpi : {203, 300, 600})
        m_cbbResolucaoPdf->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);

    m_btnSalvar = criar<QPushButton>(this, "btnSalvarCalibracao", {12, 182, 120, 30});
    m_btnSalvar->setText(QStringLiteral("Salvar"));
    m_btnImprimirTeste = criar<QPushButton>(this, "btnImprimirTeste", {140, 182, 140, 30});
    m_btnImprimirTeste->setText(QStringLiteral("Imprimir teste"));

    // The signal is blocked while carregar refills the list, so the offset is shown once rather
    // than per item added.
    connect(m_cbbImpressora, &QComboBox::currentIndexChanged, this, [this] { mostrarDeslocamento(); });
    connect(m_btnSalvar, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { btnSalvarClick(); }); });
    connect(m_btnImprimirTeste, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { btnImprimirTesteClick(); }); });
    carregar();
    // Once the window is up: what in the calibration file was read otherwise than written.
    QTimer::singleShot(0, this, [this] {
        const QStringList avisos = m_calibracao.avisos();
        if (!avisos.isEmpty())
            ExibirMensagem(QStringLiteral("Atenção"), avisos.join(QStringLiteral("\r\n")),
                           {QStringLiteral("OK")}, 1);
    });
}

void PainelCalibracao::carregar()
{
    {
        // The blocker lives only inside this block, so the signal is back on before
        // mostrarDeslocamento runs.
        const QSignalBlocker bloqueio(m_cbbImpressora);
        const QStringList instaladas = Impressoras::instaladas();
        m_cbbImpressora->clear();
        m_cbbImpressora->addItems(instaladas);
        m_cbbImpressora->setCurrentIndex(Impressoras::indiceAtual(instaladas));
    }
    mostrarDeslocamento();
    const int dpi = m_calibracao.dpiPdf();
    // A saved resolution that is not in the list, such as 400, is added as "400 dpi"; otherwise
    // findData would give -1 and nothing would be selected.
    if (m_cbbResolucaoPdf->findData(dpi) < 0)
        m_cbbResolucaoPdf->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    m_cbbResolucaoPdf->setCurrentIndex(m_cbbResolucaoPdf->findData(dpi));
}

void PainelCalibracao::mostrarDeslocamento()
{
    // With no printer installed the fields show 0,0.
    const QPointF mm = m_cbbImpressora->currentIndex() < 0
                           ? QPointF()
                           : m_calibracao.deslocamentoMm(m_cbbImpressora->currentText());
    m_edtHorizontal->setText(emMm(mm.x()));
    m_edtVertical->setText(emMm(mm.y()));
}

std::optional<double> PainelCalibracao::lerMm(QLineEdit* campo, const QString& nome)
{
    // Either decimal mark; no thousands.
    const QString texto = campo->text().trimmed();
    bool ok = false;
    // The comma is turned into a point and parsed in the C locale, so "1,5" and "1.5" both give
    // 1.5, while "1.000,5" becomes "1.000.5" and fails.
    const double mm = QLocale::c().toDouble(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    const double passos = mm / CalibracaoImpressoras::kPassoMm;
    // The value is accepted only within the limit and only as a whole number of steps. The
    // tolerances absorb binary rounding in the division, and the result is rebuilt from the
    // rounded step count, so what is stored is an exact multiple of the step.
    if (ok && std::isfinite(mm) && std::abs(mm) <= CalibracaoImpressoras::kLimiteMm + 1e-9 &&
        std::abs(passos - std::round(passos)) < 1e-6)
        return std::round(passos) * CalibracaoImpressoras::kPassoMm;
    const QString faixa =
        QStringLiteral("Informe um valor em milímetros entre %1 e %2, em passos de %3.")
            .arg(emMm(-CalibracaoImpressoras::kLimiteMm), emMm(CalibracaoImpressoras::kLimiteMm),
                 emMm(CalibracaoImpressoras::kPassoMm));
    // An empty field gets its own wording; either way the message gives the accepted range and
    // step.
    avisar(texto.isEmpty() ? QStringLiteral("Deslocamento %1 não informado. %2").arg(nome, faixa)
                           : QStringLiteral("Deslocamento %1 inválido: \"%2\". %3").arg(nome, texto, faixa));
    // Focus goes back to the bad field with its text selected, so it can be retyped at once.
    campo->setFocus();
    campo->selectAll();
    return std::nullopt;
}

std::optional<std::pair<QString, QPointF>> PainelCalibracao::lerCampos()
{
    // The fields are checked in order: printer, horizontal, vertical. The first failure stops the
    // rest, so the user sees one message.
    if (m_cbbImpressora->currentIndex() < 0) {
        avisar(QStringLiteral("Selecione a impressora a calibrar."));
        return std::nullopt;
    }
    const auto horizontal = lerMm(m_edtHorizontal, QStringLiteral("horizontal"));
    if (!horizontal)
        return std::nullopt;
    const auto vertical = lerMm(m_edtVertical, QStringLiteral("vertical"));
    if (!vertical)
        return std::nullopt;
    return std::pair(m_cbbImpressora->currentText(), QPointF(*horizontal, *vertical));
}

void PainelCalibracao::btnSalvarClick()
{
    const auto campos = lerCampos();
    if (!campos)
        return;
    // A data value of 0 stores the automatic resolution.
    m_calibracao.definir(campos->first, campos->second, m_cbbResolucaoPdf->currentData().toInt());
    // The fields are shown again from what the calibration now holds.
    mostrarDeslocamento();
    ExibirMensagem(QStringLiteral("Informação"),
                   QStringLiteral("Calibração salva para a impressora %1: horizontal %2 mm, vertical %3 mm.")
                       .arg(campos->first, emMm(campos->second.x()), emMm(campos->second.y())),
                   {QStringLiteral("OK")}, 0);
}

void PainelCalibracao::btnImprimirTesteClick()
{
    const auto campos = lerCampos();
    if (!campos)
        return;
    const QString& nome = campos->first;
    // The name comes from the list built when the panel was loaded, so it is checked against the
    // printers installed now.
    if (!Impressoras::ImpressoraExiste(nome)) {
        avisar(QStringLiteral("A impressora selecionada não está instalada: ") + nome);
        return;
    }
    // By its name now: a model removed since the list was made prints nothing.
    const std::optional<TiposEtiqueta::Tipo> tipo = TiposEtiqueta::procurar(m_cbbTipoEtiqueta->currentText());
    if (!tipo) {
        avisar(CatalogoModelos::mensagemAusente(m_cbbTipoEtiqueta->currentText()));
        return;
    }
    const auto layout = FabricaLayouts::criar(*tipo);
    // HighResolution makes QPrinter draw at the printer's own resolution.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPrinterName(nome);
    impressora.setDocName(QStringLiteral("Rotulim - etiqueta de calibração"));
    // The offset being tried, not the one saved.
    DestinoImpressao destino = DestinoDaImpressora::para(impressora, layout->definicao(), m_calibracao);
    destino.deslocamentoMm = campos->second;
    try {
        EtiquetaCalibracao::imprimir(impressora, layout->definicao(), destino);
    } catch (const std::runtime_error&) {
        throw std::runtime_error(
            QStringLiteral("Não foi possível imprimir a etiqueta de teste na impressora %1.")
                .arg(nome)
                .toStdString());
    }
    // The message reports the resolution the destination was drawn for and the barcode module that
    // resolution yields.
    ExibirMensagem(QStringLiteral("Informação"),
                   QStringLiteral("Etiqueta de teste enviada para a impressora %1 (%2 dpi).\n%3.")
                       .arg(nome)
                       .arg(destino.dpi)
                       .arg(EtiquetaCalibracao::modulo(layout->definicao(), destino.dpi).descricao()),
                   {QStringLiteral("OK")}, 0);
}

void PainelCalibracao::atualizarTipos()
{
    const QString atual = m_cbbTipoEtiqueta->currentText();
    m_cbbTipoEtiqueta->clear();
    // Types for which zebra() is true are left out of the list.
    for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos())
        if (!t.zebra())
            m_cbbTipoEtiqueta->addItem(t.nome.trimmed());
    // When the earlier choice is gone, the combo keeps the first item, which Qt selects when items
    // are added to an empty combo.
    const int indice = m_cbbTipoEtiqueta->findText(atual);
    if (indice >= 0)
        m_cbbTipoEtiqueta->setCurrentIndex(indice);
}
