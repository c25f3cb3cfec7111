#pragma once

#include "printing/CalibracaoImpressoras.h"

#include <QGroupBox>
#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Calibração de impressão" on "Configuração": the offset of every page drawn for the chosen printer, in
// millimetres, kept per printer in the program's own calibration file, the resolution PDF files are drawn
// for, and a test label of the chosen label type printed with the offset in the fields, saved or not.
class PainelCalibracao : public QGroupBox
{
    Q_OBJECT

public:
    explicit PainelCalibracao(QWidget* parent = nullptr);

    QComboBox* cbbImpressora() const { return m_cbbImpressora; }
    QComboBox* cbbTipoEtiqueta() const { return m_cbbTipoEtiqueta; }
    QLineEdit* edtHorizontal() const { return m_edtHorizontal; }
    QLineEdit* edtVertical() const { return m_edtVertical; }
    QComboBox* cbbResolucaoPdf() const { return m_cbbResolucaoPdf; }
    QPushButton* btnSalvar() const { return m_btnSalvar; }
    QPushButton* btnImprimirTeste() const { return m_btnImprimirTeste; }

    // The installed printers, the system's default one chosen, and the saved settings.
    void carregar();
    // The test label's type list again from the catalogue, the type chosen kept when it is still there.
    void atualizarTipos();

    // Errors the user can mend are shown here and stop the click; other errors are raised to the caller.
    void btnSalvarClick();
    void btnImprimirTesteClick();

private:
    void mostrarDeslocamento();
    // The printer chosen and the offset in the fields; nothing after a message to the user.
    std::optional<std::pair<QString, QPointF>> lerCampos();
    std::optional<double> lerMm(QLineEdit* campo, const QString& nome);

    CalibracaoImpressoras m_calibracao;
    QComboBox* m_cbbImpressora = nullptr;
    QComboBox* m_cbbTipoEtiqueta = nullptr;
    QLineEdit* m_edtHorizontal = nullptr;
    QLineEdit* m_edtVertical = nullptr;
    QComboBox* m_cbbResolucaoPdf = nullptr;
    QPushButton* m_btnSalvar = nullptr;
    QPushButton* m_btnImprimirTeste = nullptr;
};
