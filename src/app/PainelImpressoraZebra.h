#pragma once

#include <QVariantMap>
#include <QWidget>

class FbConnection;
class QComboBox;
class QLabel;
class QPushButton;

// The Zebra printer setting on "Configuração": the installed printers in cbbImpressora, "Salvar" writes
// the chosen one to TBLCONFIG.IMP_ZEBRA, "Recarregar" reads the system's list again.
class PainelImpressoraZebra : public QWidget
{
    Q_OBJECT

public:
    explicit PainelImpressoraZebra(QWidget* parent = nullptr);

    QComboBox* cbbImpressora() const { return m_cbbImpressora; }
    QPushButton* btnSalvePrinters() const { return m_btnSalvePrinters; }
    QPushButton* btnRecarregarPrinters() const { return m_btnRecarregarPrinters; }

    // The connection "Salvar" writes through; it belongs to the data module.
    void definirConexao(FbConnection* conexao) { m_conexao = conexao; }

    // At start: the list, then the configured printer; when that is not installed, the system's default
    // printer. An empty setting selects nothing. No message in any case.
    void selecionarNaAbertura(const QString& impressoraConfigurada);

    // Every installed printer in the system's order; nothing selected.
    static void CarregarListaImpressoras(QComboBox* combo);
    // The selected item's text; empty when nothing is selected.
    static QString ImpressoraSelecionada(const QComboBox* combo);
    // The first item equal to the name, without regard to letter case; none when there is no such item.
    static void SelecionarImpressora(QComboBox* combo, const QString& nome);
    // IMP_ZEBRA of the configuration row, without the characters 0 to 32 at either end.
    static QString LerImpressoraZebraConfig(const QVariantMap& qryCONF);

    // Errors are raised to the caller.
    void btnSalvePrintersClick();
    void btnRecarregarPrintersClick();

signals:
    // The setting now stored in the database.
    void impressoraSalva(const QString& nome);

private:
    QComboBox* m_cbbImpressora = nullptr;
    QPushButton* m_btnSalvePrinters = nullptr;
    QPushButton* m_btnRecarregarPrinters = nullptr;
    FbConnection* m_conexao = nullptr;
};
