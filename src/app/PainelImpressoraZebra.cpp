/*
 * Builds the Zebra printer panel of the configuration tab and keeps its printer choice in step
 * with the printers installed on the system and with TBLCONFIG.IMP_ZEBRA. The static helpers fill,
 * read and select the combo box, and the instance methods are built on them. selecionarNaAbertura
 * fills the list and picks the configured printer or the system default. The reload button refills
 * the list and keeps the current choice. The save button checks the choice, writes it through the
 * connection given to definirConexao and emits impressoraSalva. Clicks run inside protegido, so a
 * check that fails in erro ends the click and reaches the error handler.
 */
#include "app/PainelImpressoraZebra.h"

#include "app/ExibirMensagem.h"
#include "app/TratadorErros.h"
#include "data/Aparar.h"
#include "data/FbConnection.h"
#include "printing/Impressoras.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <stdexcept>

namespace {

[[noreturn]] void erro(const QString& texto)
{
    // Failures are thrown rather than shown, so a click method stops at the first failed check and
    // nothing after it runs. The text reaches the user through protegido, or through whoever calls
    // the click method directly.
    throw std::runtime_error(texto.toStdString());
}

// A click's error ends the click and is reported by the general error handler.
template <typename Acao> void protegido(Acao&& acao)
{
    // Every exception type is caught. current_exception hands it on unchanged, so the handler can
    // tell what was thrown.
    try {
        acao();
    } catch (...) {
        TratadorErros::mostrar(std::current_exception());
    }
}

} // namespace

PainelImpressoraZebra::PainelImpressoraZebra(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlImpressoraZebra"));

    auto* legenda = new QLabel(QStringLiteral("Impressora Zebra Local:"), this);
    legenda->setObjectName(QStringLiteral("lblImpressora"));
    legenda->setGeometry(0, 0, 320, 18);

    m_cbbImpressora = new QComboBox(this);
    m_cbbImpressora->setObjectName(QStringLiteral("cbbImpressora"));
    m_cbbImpressora->setEditable(false); // a list to pick from, nothing to type
    m_cbbImpressora->setGeometry(0, 22, 320, 24);
    legenda->setBuddy(m_cbbImpressora);
    // The combo's accessible name is the caption text, so both always say the same thing.
    m_cbbImpressora->setAccessibleName(legenda->text());

    m_btnSalvePrinters = new QPushButton(QStringLiteral("Salvar"), this);
    m_btnSalvePrinters->setObjectName(QStringLiteral("btnSalvePrinters"));
    m_btnSalvePrinters->setGeometry(0, 54, 120, 30);

    m_btnRecarregarPrinters = new QPushButton(QStringLiteral("Recarregar"), this);
    m_btnRecarregarPrinters->setObjectName(QStringLiteral("btnRecarregarPrinters"));
    m_btnRecarregarPrinters->setGeometry(128, 54, 120, 30);

    // Only the button connections go through protegido; the public click methods themselves still
    // throw to a direct caller.
    connect(m_btnSalvePrinters, &QPushButton::clicked, this,
            [this] { protegido([this] { btnSalvePrintersClick(); }); });
    connect(m_btnRecarregarPrinters, &QPushButton::clicked, this,
            [this] { protegido([this] { btnRecarregarPrintersClick(); }); });
}

void PainelImpressoraZebra::CarregarListaImpressoras(QComboBox* combo)
{
    // The combo's signals are blocked while it is cleared and refilled, so index-change listeners
    // never see the empty or half-filled states.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    combo->addItems(Impressoras::instaladas());
    // After every load nothing is selected, and ImpressoraSelecionada then returns an empty
    // string.
    combo->setCurrentIndex(-1);
}

QString PainelImpressoraZebra::ImpressoraSelecionada(const QComboBox* combo)
{
    const int indice = combo->currentIndex();
    // Index -1 means no selection and gives an empty string, which btnSalvePrintersClick rejects.
    return indice < 0 ? QString() : combo->itemText(indice);
}

void PainelImpressoraZebra::SelecionarImpressora(QComboBox* combo, const QString& nome)
{
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens << combo->itemText(i);
    // The item texts are copied into a list for Impressoras::indiceDe. A name that is not found
    // leaves the combo without a selection, and selecionarNaAbertura checks for that case.
    combo->setCurrentIndex(Impressoras::indiceDe(itens, nome));
}

QString PainelImpressoraZebra::LerImpressoraZebraConfig(const QVariantMap& qryCONF)
{
    // A missing IMP_ZEBRA key gives an invalid QVariant, whose text is empty, so nothing gets
    // selected at start.
    return Aparar(qryCONF.value(QStringLiteral("IMP_ZEBRA")).toString());
}

void PainelImpressoraZebra::selecionarNaAbertura(const QString& impressoraConfigurada)
{
    // The list is filled even when no printer is configured, so the user can still pick one.
    CarregarListaImpressoras(m_cbbImpressora);
    const QString nome = Aparar(impressoraConfigurada);
    // An empty setting does not fall back to the system default.
    if (nome.isEmpty())
        return;
    SelecionarImpressora(m_cbbImpressora, nome);
    // The configured printer is installed and is now selected, so no fallback is needed.
    if (m_cbbImpressora->currentIndex() >= 0)
        return;
    QStringList itens;
    for (int i = 0; i < m_cbbImpressora->count(); ++i)
        itens << m_cbbImpressora->itemText(i);
    // The default's index is bounds-checked, because it may be -1 or outside the list. For
    // example, with IMP_ZEBRA set to a printer that was removed and a list of [A, B] where the
    // default is B, indiceAtual gives 1 and B is selected.
    const int padrao = Impressoras::indiceAtual(itens);
    if (padrao >= 0 && padrao < m_cbbImpressora->count())
        m_cbbImpressora->setCurrentIndex(padrao);
}

void PainelImpressoraZebra::btnSalvePrintersClick()
{
    const QString nome = ImpressoraSelecionada(m_cbbImpressora);
    if (nome.isEmpty())
        erro(QStringLiteral("Selecione uma impressora."));
    // The list may be stale: a printer can be uninstalled after the list was loaded.
    if (!Impressoras::ImpressoraExiste(nome))
        erro(QStringLiteral("A impressora selecionada não está instalada: ") + nome);
    if (!m_conexao || !m_conexao->isOpen())
        erro(QStringLiteral("Sem conexão com o banco de dados: a impressora não foi salva."));
    // The setting does not belong to a record open for editing: committed at once in a transaction of its
    // own, so that "Cancelar" of the record does not take it back after it was reported saved.
    m_conexao->executeInOwnTransaction(QStringLiteral("UPDATE TBLCONFIG SET imp_zebra = :NOME WHERE ID=1 "),
                                       QVariantMap{{QStringLiteral("NOME"), nome}});
    // The signal fires only after the update returned without throwing, so listeners see the value
    // that is already stored. The message comes after that.
    emit impressoraSalva(nome);
    ExibirMensagem(QStringLiteral("Informação"), QStringLiteral("Impressora Zebra salva: ") + nome,
                   {QStringLiteral("OK")}, 0);
}

void PainelImpressoraZebra::btnRecarregarPrintersClick()
{
    // The choice is read before the refill, because the refill clears it.
    const QString lembrada = ImpressoraSelecionada(m_cbbImpressora);
    CarregarListaImpressoras(m_cbbImpressora);
    // If the remembered printer is no longer installed, nothing stays selected.
    if (!lembrada.isEmpty())
        SelecionarImpressora(m_cbbImpressora, lembrada);
}
