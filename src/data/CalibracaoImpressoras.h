#pragma once

#include <QPointF>
#include <QString>

// The print calibration of each printer, kept by printer name in a file of the program's own
// ($XDG_CONFIG_HOME/rotulim/impressoras.ini; rotulim.ini is never written): a horizontal and a vertical
// offset in millimetres, and the resolution PDF files are drawn for. Each change replaces the file whole
// (written aside, then renamed over it), so a crash never leaves it half written.
class CalibracaoImpressoras
{
public:
    static constexpr double kLimiteMm = 5.0; // each way
    static constexpr double kPassoMm = 0.1;

    static QString caminhoPadrao();
    explicit CalibracaoImpressoras(QString caminho = caminhoPadrao());

    const QString& caminho() const { return m_caminho; }

    // (0, 0) for a printer never calibrated. Values read are rounded to the step and kept in the limits.
    QPointF deslocamentoMm(const QString& impressora) const;
    // Throws std::invalid_argument for an offset outside the limits and std::runtime_error (with a
    // Portuguese message naming the file) when the file cannot be written.
    void definirDeslocamentoMm(const QString& impressora, const QPointF& mm);

    // The resolution PDF files are drawn for; 0 when none was chosen (each layout's default then).
    int dpiPdf() const;
    void definirDpiPdf(int dpi);

private:
    QString m_caminho;
};
