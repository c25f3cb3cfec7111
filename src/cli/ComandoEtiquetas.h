#pragma once

#include "labels/GeradorEtiquetas.h"
#include "labels/LinhasImpressao.h"
#include "labels/RegistroEtiqueta.h"
#include "layouts/engine/DestinoImpressao.h"

#include <QStringList>
#include <QTextStream>
#include <QVariantMap>
#include <map>
#include <optional>

class FbConnection;
class FbError;
class LoteEtiquetas;
class QCommandLineParser;
class Tdm;
class TrabalhoEtiquetas;

// "rotulim-etiquetas": the labels of one or more records, found by reference (and colour), generated as
// "Gerar Etiqueta" generates them (the same expansion, barcode numbers, layouts and ZPL), written to a PDF
// file, PNG pages or a ZPL file, or sent to a print queue. Nothing is written or sent when anything fails.
class ComandoEtiquetas
{
public:
    enum Codigo { Ok = 0, ErroArgumentos = 2, ErroRegistro = 3, ErroBanco = 4, ErroSaida = 5 };
    // The quantity editors take at most this many labels of a size.
    static constexpr int kMaximoPorTamanho = 99999;

    ComandoEtiquetas(QTextStream& saida, QTextStream& erros);

    // argumentos as main gets them, the program's name first; the exit code.
    int executar(const QStringList& argumentos);

private:
    enum class Destino { Pdf, Png, Zpl, Imprimir };
    struct Registro
    {
        QVariantMap colunas;
        RegistroEtiqueta registro;
        QString tipo;
    };

    int rodar(const QStringList& argumentos);
    void lerArgumentos(const QCommandLineParser& analisador);
    void lerQuantidades(const QString& texto);
    // The output can take the job: checked before anything is read or issued.
    void conferirSaida();
    void conectar(Tdm& dm);
    Registro procurar(FbConnection& conexao, const QString& ref, const QString& cor);
    // The record of every --ref, in order, as procurar() finds each one.
    QVector<Registro> procurarTodos(FbConnection& conexao);
    // The one record of the rows found for ref (and the colour asked for, trimmed), else the error.
    Registro escolher(const QString& ref, const QString& corPedida, const QVector<QVariantMap>& achados);
    void conferirTipos(const QVector<Registro>& registros) const;
    // Every record has labels to print, within the bounds of the window's editors and question.
    void conferirQuantidades(const QVector<Registro>& registros, const LoteEtiquetas& lote) const;
    // The barcodes read back at the output's resolution, as the preview does before it prints.
    void conferirLeitura(const TrabalhoEtiquetas& trabalho) const;
    // One Portuguese line for a database error, its explanation first.
    QString textoErroBanco(const FbError& erro) const;
    // The quantities of --quantidades, for every record; nullopt: each record's stored ones.
    std::optional<GeradorEtiquetas::TextosQuantidade> quantidadesPedidas() const;
    // The configuration's logo, refused when a Zebra job could not be made with it.
    QImage logoZebra(FbConnection& conexao) const;
    void gerarZebra(const LinhasImpressao& linhas, const QImage& logo, bool comCodigoBarras);
    void gerarPaginas(const TrabalhoEtiquetas& trabalho);
    DestinoImpressao destinoPaginas(const DefinicaoLayout& definicao) const;
    static void escreverPdf(const TrabalhoEtiquetas& trabalho, QIODevice& arquivo,
                            const DestinoImpressao& destino);
    void gravarPdf(const TrabalhoEtiquetas& trabalho) const;
    void escreverPng(const TrabalhoEtiquetas& trabalho) const;
    void ajuda();

    QTextStream& m_saida;
    QTextStream& m_erros;
    QStringList m_refs;
    QStringList m_cores;
    std::optional<std::map<QString, QString>> m_quantidades; // by size label, when given
    Destino m_destino = Destino::Pdf;
    QString m_alvo; // the file, folder or queue
    int m_dpi = 203;
    bool m_json = false;
    bool m_sim = false;                // a job of more than the window asks about goes ahead
    bool m_imprimirAssimMesmo = false; // a barcode that does not read back does not stop the job
    QString m_banco;                   // the database, as the settings name it
    QString m_avisoFila;               // a stopped queue: said once the job is taken
};
