// A long print to a PDF file in a process of its own, with the program's own application object and
// ending on signals, for a test to end with SIGTERM in the middle. Argument: the PDF file.
#include "app/AplicacaoRotulim.h"
#include "app/ImpressaoEtiquetas.h"
#include "app/PreviewEtiquetas.h"
#include "app/SinaisTermino.h"
#include "data/Tamanhos.h"
#include "labels/GeradorEtiquetas.h"
#include "layouts/DespachoEtiquetas.h"

#include <QPrinter>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString arquivo = QString::fromLocal8Bit(argv[1]);
    AplicacaoRotulim app(argc, argv);
    SinaisTermino sinais;
    InicializarTamanhos();

    RegistroEtiqueta registro;
    registro.REF = QStringLiteral("A1");
    registro.MODELO = QStringLiteral("Tênis");
    GeradorEtiquetas::TextosQuantidade quantidades;
    quantidades[52] = QStringLiteral("50000");
    const QString tipo = QStringLiteral("60 x 30 - Sem Código Barras");
    DespachoEtiquetas despacho([] { return ImagensJanela(); });
    const TrabalhoEtiquetas trabalho(*despacho.preparar(tipo).layout,
                                     GeradorEtiquetas::expandir(registro, tipo, quantidades, nullptr),
                                     QDate(2024, 5, 17), tipo);
    PreviewEtiquetas* preview = PreviewEtiquetas::abrir(trabalho, nullptr);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
    QTimer::singleShot(0, preview, [&] {
        const auto resultado = ImpressaoEtiquetas::imprimir(trabalho, impressora, preview);
        std::printf("%d\n", int(resultado));
        QCoreApplication::quit();
    });
    return app.exec();
}
