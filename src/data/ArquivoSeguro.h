#pragma once

#include <QString>

// A file that appears whole or not at all. The writer writes, by name, to a temporary file in the
// target's folder (so the last step is a rename on one file system); concluir() checks what was written,
// puts it on the disk and then in the target's place in one rename, so a file there before stays as it
// was until then. Every other way out removes the temporary: giving up, the object's end, and the
// process's exit (std::exit, as the end on SIGTERM takes, or Saida's _exit), so a full disk, a folder
// that refuses the file or a signal in the middle never leave part of a file behind.
class ArquivoSeguro
{
public:
    explicit ArquivoSeguro(QString destino);
    ~ArquivoSeguro();
    ArquivoSeguro(const ArquivoSeguro&) = delete;
    ArquivoSeguro& operator=(const ArquivoSeguro&) = delete;

    // Creates the temporary file; false, with erro(), when the folder or the file there refuses it.
    bool abrir();
    // Where the writer writes until concluir().
    const QString& temporario() const { return m_temporario; }
    const QString& destino() const { return m_destino; }

    // The temporary becomes the target once it is a whole PDF document (it ends with its cross-reference
    // table where the file says it is; a writer that lost bytes on the way cannot get this right) and
    // the disk has it. False, with erro() and the temporary removed, otherwise.
    bool concluirPdf();
    // The temporary is removed; the target is left as it was.
    void descartar();
    // What went wrong, in the user's words, naming the target.
    const QString& erro() const { return m_erro; }

    // True when the file is a whole PDF document as above.
    static bool pdfCompleto(const QString& arquivo);
    // Removes the temporaries of every open ArquivoSeguro: for an end of the process that skips the
    // exit handlers.
    static void removerPendentes();

private:
    bool falhar(const QString& motivo);

    QString m_destino;
    QString m_temporario;
    QString m_erro;
};
