#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

// The print calibration of each printer, kept by printer name in a file of the program's own
// ($XDG_CONFIG_HOME/rotulim/impressoras.ini; rotulim.ini is never written): a horizontal and a vertical
// offset in millimetres, and the resolution PDF files are drawn for. A change touches only its own keys:
// comments, other printers and lines the program does not know stay as the file has them. The file is
// written aside, then renamed over the old one, so a crash never leaves it half written.
class CalibracaoImpressoras
{
public:
    static constexpr double kLimiteMm = 5.0; // each way
    static constexpr double kPassoMm = 0.1;

    static QString caminhoPadrao();
    explicit CalibracaoImpressoras(QString caminho = caminhoPadrao());

    const QString& caminho() const { return m_caminho; }

    // A file larger than this is not read (it cannot be one the program wrote): every printer reads as
    // never calibrated, and a change is refused rather than written over what the file holds.
    static constexpr qint64 kMaiorArquivo = 1024 * 1024;

    // (0, 0) for a printer never calibrated. Values read are rounded to the step and kept in the limits;
    // a value that is not a number reads as 0 (see avisos()).
    QPointF deslocamentoMm(const QString& impressora) const;
    // What the file holds that was read otherwise than written: each value that is not a number, and a file
    // too large or not fit to read (a folder, no right to read it), one Portuguese sentence each naming the
    // file (and the section and key). Empty when all is well.
    QStringList avisos() const;
    // Throws std::invalid_argument for an offset outside the limits and std::runtime_error (with a
    // Portuguese message naming the file) when the file cannot be read whole or written.
    void definirDeslocamentoMm(const QString& impressora, const QPointF& mm);

    // The resolution PDF files are drawn for; 0 when none was chosen (each layout's default then).
    int dpiPdf() const;
    void definirDpiPdf(int dpi);
    // A printer's offsets and the PDF resolution in one write: either both are saved or neither.
    void definir(const QString& impressora, const QPointF& mm, int dpiPdf);

private:
    QString m_caminho;
};
