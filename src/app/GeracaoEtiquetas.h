#pragma once

#include "app/FonteGeracao.h"
#include "labels/LinhasImpressao.h"
#include "layouts/DespachoEtiquetas.h"

#include <QDate>
#include <QImage>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class FbConnection;
class ImpressoraRaw;
class QWidget;

// "Gerar Etiqueta": the current record's print rows (barcode numbers issued as needed), then the layout's
// preview, or the Zebra job. Owns the layout objects, kept from one generation to the next.
// "Gerar Etiquetas" of the list: the same for several stored records, one preview per layout and one
// Zebra job per Zebra type.
class GeracaoEtiquetas
{
public:
    GeracaoEtiquetas(FbConnection& conexao, FonteGeracao fonte, QWidget* janela);
    ~GeracaoEtiquetas();

    void GerarEtiquetas();
    // The records with these IDs, in this order.
    void gerarLote(const QVector<QVariant>& ids);

    // The rows of the last generation (the print-row store).
    const LinhasImpressao& linhas() const { return m_linhas; }

    // More labels than this in one generation are asked before anything is done.
    static constexpr qint64 kPerguntarAcimaDe = 10000;
    DespachoEtiquetas& despacho() { return m_despacho; }

    // Seams: the clock of the date elements, and the raw printer of the Zebra jobs.
    void definirRelogio(std::function<QDate()> hoje) { m_hoje = std::move(hoje); }
    void definirImpressoraRaw(std::unique_ptr<ImpressoraRaw> impressora);
    // Told as soon as a generation has issued new barcode numbers, so what shows them reads them again.
    void definirAvisoNumeros(std::function<void()> aviso) { m_avisoNumeros = std::move(aviso); }

private:
    bool perguntarSeMuitas(qint64 total) const;
    // The Zebra printer of the settings, read afresh, when a job could go to it with this logo; else
    // empty, with the error's text in erro.
    QString impressoraZebra(const QImage& logo, QString& erro) const;
    // Before any number is issued for a Zebra job: the printer set, the logo, and its queue taking jobs.
    // False when the job could not go: the error shown, or given erros, added there; or the check
    // cancelled (then nothing is added).
    bool conferirZebra(const QImage& logo, QStringList* erros = nullptr);
    static QString naoInstalada(const QString& impressora);
    // False when the job was not sent (an error shown, or cancelled). Given erros, an error is added
    // there instead of being shown.
    bool imprimirZebra(const LinhasImpressao& linhas, const QImage& logo, bool comCodigoBarras,
                       bool avisarEnvio = true, QStringList* erros = nullptr);

    FbConnection& m_conexao;
    FonteGeracao m_fonte;
    QWidget* m_janela;
    LinhasImpressao m_linhas;
    DespachoEtiquetas m_despacho;
    std::function<QDate()> m_hoje;
    std::unique_ptr<ImpressoraRaw> m_impressoraRaw;
    std::function<void()> m_avisoNumeros;
    bool m_emCurso = false;
};
