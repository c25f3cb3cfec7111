#pragma once

#include "labels/GeradorEtiquetas.h"
#include "labels/LinhasImpressao.h"
#include "labels/RegistroEtiqueta.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/ImagensJanela.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class FbConnection;

// The labels of several label records in one go: each record as stored (its quantities, type, picture
// and number rules), expanded and given its barcode numbers by the same code as one record's generation,
// in the order the records were given. The records of one page layout make one job, their labels one
// after another and each drawn with its own record's picture; the records of a Zebra type make one row
// list per type. Records without any quantity, or without a label type, are left out and named.
class LoteEtiquetas
{
public:
    // One preview or one Zebra job, in the order of its first record.
    struct Saida
    {
        QString tipo;                            // trimmed
        std::optional<TrabalhoEtiquetas> pagina; // a page layout
        LinhasImpressao zebra;                   // a Zebra type
        bool comCodigoBarras = false;            // Zebra type with barcode
        bool avisarSemImagem = false;            // a record of "100 x 150" without a product picture
        QStringList registros;                   // "REF COR" of each record in it
    };
    // Told how far the work is; answers false to stop it.
    using Progresso = std::function<bool(int feitos, int total)>;

    explicit LoteEtiquetas(FbConnection& conexao);
    ~LoteEtiquetas();

    // Reads the records with these IDs, in this order. quantidades, when given, replaces every record's
    // stored quantities. Returns false when progresso stopped it.
    bool ler(const QVector<QVariant>& ids,
             const std::optional<GeradorEtiquetas::TextosQuantidade>& quantidades = std::nullopt,
             const Progresso& progresso = {});
    // The same with the records' rows already read (their columns but the blobs, by name), in order.
    void usar(const QVector<QVariantMap>& linhas,
              const std::optional<GeradorEtiquetas::TextosQuantidade>& quantidades = std::nullopt);
    // The labels the records read would make.
    qint64 totalEtiquetas() const;
    // "REF COR" of the records left out.
    QStringList semQuantidade() const;
    QStringList semTipo() const;
    // The types of those records that name one (no model gives it now), each once, in their order.
    QStringList tiposAusentes() const { return m_tiposAusentes; }
    // Whether a record read is of a Zebra type.
    bool temZebra() const;
    // Takes the records of Zebra types out before any number is issued (their queue cannot take the
    // job); "REF COR" of each.
    QStringList deixarZebraDeFora();

    // Issues the numbers of every record at once (list order, one statement and one transaction), then
    // reads the pictures and prepares the jobs; progresso counts both, the numbers as one step of all
    // the records. Returns false when progresso stopped it: the numbers issued stay issued and no job
    // is made. An error issuing a number is thrown, and then none of the batch's numbers is issued.
    bool gerar(const QDate& hoje, const Progresso& progresso = {});
    // Only the numbers, as gerar() issues them first (gerar() then does not issue them again).
    void emitirNumeros();
    // The numbers are issued in the connection's transaction, which the caller started with the lock
    // wait of EmissorCodigoBarras and ends (see EmissorCodigoBarras::emitirNaTransacaoAtual).
    void emitirNaTransacaoAtual() { m_naTransacaoAtual = true; }
    // The configuration's logo, already read: gerar() does not read it again.
    void definirLogo(const QImage& logo) { m_logo = logo; }
    // Whether a record read shows the configuration's logo: gerar() reads it only then.
    bool precisaLogo() const;
    const QVector<Saida>& saidas() const { return m_saidas; }
    int numerosEmitidos() const { return m_emitidos; }

    // A record's quantities as its editors show the stored values.
    static GeradorEtiquetas::TextosQuantidade quantidadesGuardadas(const QVariantMap& colunas);
    // A record's pictures as the window holds them with it open: its product picture (no larger than
    // maximo either way, when given), its image option, and the logo of the configuration.
    static ImagensJanela imagensDoRegistro(FbConnection& conexao, const QVariantMap& colunas,
                                           const QImage& logo, const QSize& maximo = {});
    // Its image option: "Com imagem" unless it says "N".
    static bool comImagem(const QVariantMap& colunas);
    static QImage logoDaConfiguracao(FbConnection& conexao);
    // Whether labels of the type show the configuration's logo (a Zebra type's every label does).
    static bool mostraLogo(const TiposEtiqueta::Tipo& tipo);

private:
    struct Registro;
    void acrescentar(const QVariantMap& colunas,
                     const std::optional<GeradorEtiquetas::TextosQuantidade>& quantidades);

    FbConnection& m_conexao;
    QVector<Registro> m_registros;
    QStringList m_semQuantidade;
    QStringList m_semTipo;
    QStringList m_tiposAusentes;
    QVector<Saida> m_saidas;
    int m_emitidos = 0;
    std::optional<QVector<GeradorEtiquetas::NumeroDoTamanho>> m_codigos; // per record, once issued
    std::optional<QImage> m_logo;
    bool m_naTransacaoAtual = false;
};
