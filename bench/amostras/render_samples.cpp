// Renders the first page of every label type for a sample record into PNG files at 300 dpi, so the
// layouts can be looked at side by side.
//
//   render_samples <output folder>

#include "comum/RegistroAmostra.h"
#include "data/Tamanhos.h"
#include "fixtures/Pagina.h"
#include "labels/GeradorEtiquetas.h"
#include "layouts/DespachoEtiquetas.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"

#include <QDir>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

// Builds two placeholder pictures with desenho (a coloured rounded rectangle with a bold word) and
// hands them to the label dispatcher through a lambda. It then walks every label type: it copies
// the sample record, expands it into print lines with fixed quantities and asks the dispatcher for
// a layout. Types without a layout are only reported; the others draw page 0 into a numbered PNG.
// The --listar mode prints the types that fail zebra() and exits before any folder is made.
QImage desenho(const QColor& fundo, const QString& texto)
{
    QImage imagem(320, 260, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fundo);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(20, 60, 280, 140), 60, 60);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(42);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(20, 60, 280, 140), Qt::AlignCenter, texto);
    return imagem;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is read when QGuiApplication is built, so it must be set before that line; a
    // value the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: render_samples <pasta> | --listar\n");
        return 2;
    }
    if (QByteArray(argv[1]) == "--listar") { // the label types that print through a layout, one per line
        for (const TiposEtiqueta::Tipo& tipo : TiposEtiqueta::todos())
            if (!tipo.zebra())
                std::printf("%s\n", qPrintable(tipo.nome));
        return 0;
    }
    QDir pasta(QString::fromLocal8Bit(argv[1]));
    pasta.mkpath(QStringLiteral("."));
    InicializarTamanhos();

    const RegistroEtiqueta registro = RegistroAmostra();
    GeradorEtiquetas::TextosQuantidade quantidades;
    quantidades[18] = QStringLiteral("3");  // 38
    quantidades[40] = QStringLiteral("3");  // G6
    quantidades[51] = QStringLiteral("30"); // 43/44: enough for a full laser sheet

    ImagensJanela imagens{desenho(QColor(0, 128, 128), QStringLiteral("FOTO")), true,
                          desenho(QColor(160, 20, 40), QStringLiteral("LOGO"))};
    // The lambda captures imagens by reference, so each call the dispatcher makes sees the same
    // two pictures for as long as main runs.
    DespachoEtiquetas despacho([&] { return imagens; });
    int numero = 0;
    for (const TiposEtiqueta::Tipo& tipo : TiposEtiqueta::todos()) {
        ++numero;
        const QString limpo = GeradorEtiquetas::tipoLimpo(tipo.nome);
        RegistroEtiqueta r = registro;
        // Types without a barcode get an empty COD_BARRAS, so expansion sees none; types with one
        // have the record's code put back on every expanded group.
        if (!tipo.codigoBarras)
            r.COD_BARRAS.clear();
        LinhasImpressao linhas;
        for (LinhasImpressao::Grupo g : GeradorEtiquetas::expandir(r, limpo, quantidades, nullptr).grupos()) {
            if (tipo.codigoBarras)
                g.linha.COD_BARRAS = r.COD_BARRAS;
            linhas.acrescentar(g.linha, g.quantidade);
        }
        const auto preparo = despacho.preparar(limpo);
        if (!preparo.layout) {
            std::printf("%2d %-45s (Zebra: veja a saída ZPL)\n", numero, qPrintable(limpo));
            continue;
        }
        // Number 7 with "60 x 40 - Com Código Barras" gives "07-60 x 40 - Com Código Barras.png",
        // and the replacement below turns it into "07-60_x_40_-_Com_C_digo_Barras.png".
        QString nome = QStringLiteral("%1-%2.png").arg(numero, 2, 10, QLatin1Char('0')).arg(limpo);
        nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]+")), QStringLiteral("_"));
        const QString arquivo = pasta.filePath(nome);
        renderizarPagina(*preparo.layout, linhas, 0, 300, QDate::currentDate()).save(arquivo);
        std::printf("%2d %-45s %s\n", numero, qPrintable(limpo), qPrintable(arquivo));
    }
    return 0;
}
