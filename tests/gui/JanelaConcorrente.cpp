// One computer's window in the several-computers test: the real main window, offscreen, on the database its
// settings name (XDG_CONFIG_HOME), with the messages taken by the dialog seam. It opens a record from the
// list, types the quantities and clicks "Gerar Etiqueta", over and over until the time it is given ends.
//
//   gui_janela_concorrente DONO SEMENTE      (DONO "-": the shared references; else its own ones)
//
// Standard output, a line each: "pronto" once the window is up; then per generation the labels'
// "etiqueta REF TAMANHO NUMERO" (tab-separated); "erro TEXTO" for a message the user would have seen (the
// process then ends with 1); "geracoes N" at the end. After "pronto" it waits for a line on standard input:
// "INICIO FIM", both in milliseconds since the epoch; it generates at least once, then until FIM.
#include "AberturaPelaLista.h"
#include "DialogosFalsos.h"
#include "PlanoConcorrencia.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaDetalhes.h"
#include "app/AplicacaoRotulim.h"
#include "app/GeracaoEtiquetas.h"
#include "app/LocalizarEditor.h"
#include "app/TfrmRotulim.h"
#include "data/AmbienteFirebird.h"
#include "data/Tamanhos.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void escrever(const QString& linha)
{
    std::fputs(linha.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// Told as the user would have seen it; the process ends with 1.
int falhou(const DialogosFalsos& dialogos)
{
    for (const MensagemDialogo& m : dialogos.mensagens())
        escrever(
            QStringLiteral("erro\t%1: %2").arg(m.titulo, QString(m.texto).replace(QLatin1Char('\n'), ' ')));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("uso: gui_janela_concorrente DONO SEMENTE\n", stderr);
        return 2;
    }
    AmbienteFirebird::preparar();
    int argcApp = 1;
    AplicacaoRotulim app(argcApp, argv);
    const QString dono =
        QString::fromLocal8Bit(argv[1]) == QLatin1String("-") ? QString() : QString::fromLocal8Bit(argv[1]);
    QRandomGenerator sorte(quint32(QByteArray(argv[2]).toUInt()));
    DialogosFalsos dialogos;
    TfrmRotulim janela;
    if (!dialogos.mensagens().isEmpty())
        return falhou(dialogos);
    escrever(QStringLiteral("pronto"));

    std::string tempos;
    if (!std::getline(std::cin, tempos))
        return 2;
    const QStringList partes = QString::fromStdString(tempos).split(QLatin1Char(' '));
    const qint64 inicio = partes.value(0).toLongLong();
    const qint64 fim = partes.value(1).toLongLong();

    int geracoes = 0;
    do {
        const PlanoConcorrencia::Pedido pedido =
            PlanoConcorrencia::pedido(dono, QDateTime::currentMSecsSinceEpoch() - inicio, geracoes, sorte);
        // The reference searched on the list, the window's record of it opened, its quantities typed over
        // the stored ones.
        const bool achado = abrirPelaLista(janela, pedido.ref, PlanoConcorrencia::kCorJanela);
        if (!dialogos.mensagens().isEmpty())
            return falhou(dialogos);
        if (!achado) {
            escrever(QStringLiteral("erro\tregistro ausente: %1").arg(pedido.ref));
            return 1;
        }
        for (const TTamanho& t : Tamanhos)
            if (auto* editor =
                    qobject_cast<QLineEdit*>(localizarEditor(&janela, CatalogoTamanhos::nomeEditor(t))))
                editor->setText(pedido.tamanhos.contains(t.rotulo) ? QStringLiteral("1") : QString());
        clicarComoUsuario(janela.detalhes()->btnGera());
        if (!dialogos.mensagens().isEmpty())
            return falhou(dialogos);
        if (janela.geracao()->linhas().grupos().size() != pedido.tamanhos.size()) {
            QStringList geradas;
            for (const LinhasImpressao::Grupo& g : janela.geracao()->linhas().grupos())
                geradas << g.linha.TAM;
            escrever(
                QStringLiteral("erro\t%1: etiquetas de %2 para os tamanhos %3")
                    .arg(pedido.ref, geradas.join(QLatin1Char(',')), pedido.tamanhos.join(QLatin1Char(','))));
            return 1;
        }
        for (const LinhasImpressao::Grupo& g : janela.geracao()->linhas().grupos())
            escrever(
                QStringLiteral("etiqueta\t%1\t%2\t%3").arg(g.linha.REF, g.linha.TAM, g.linha.COD_BARRAS));
        fecharPreviews();
        ++geracoes;
    } while (QDateTime::currentMSecsSinceEpoch() < fim);
    escrever(QStringLiteral("geracoes\t%1").arg(geracoes));
    return 0;
}
