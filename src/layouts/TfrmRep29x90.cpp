#include "layouts/TfrmRep29x90.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep29x90");
    d.relatorio = QStringLiteral("report29_90");
    d.paginaMm = {29, 90};
    d.banda = {0, 0, 110, 339}; // RLBand1
    d.previewPadrao = true;
    d.elementos = {
        girado("lblCor", {40, 19, 18, 53}, verdana(16)),
        imagem("imgREL", {16, 216, 75, 75}),
        codigo("codBarras", "COD_BARRAS", Simbologia::Code128A, {3, 296, 102, 31}, arial(11), A::Centro),
    };
    return d;
}

QString aparado(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}
} // namespace

TfrmRep29x90::TfrmRep29x90() : LayoutEtiqueta(montar()) {}

QString TfrmRep29x90::textoGirado(const LinhaImpressao& linha)
{
    return QStringLiteral("Ref:") + aparado(linha.REF) + QLatin1Char(' ') + aparado(linha.COR) + QLatin1Char(' ') +
           aparado(linha.TAM);
}

void TfrmRep29x90::antesDaBanda(const LinhaImpressao& linha)
{
    definirTexto(QStringLiteral("lblCor"), textoGirado(linha));
    const ImagensJanela imagens = imagensJanela();
    definirImagem(QStringLiteral("imgREL"), imagens.comImagem ? imagens.produto : QImage());
}
