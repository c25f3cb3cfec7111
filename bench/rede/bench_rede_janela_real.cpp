// "Gerar Etiqueta" in the real main window through a slow network: the window (offscreen, messages taken
// by the dialog seam) opens on a database of the Firebird server reached through a relay of its own
// (../../tests/fixtures/ReleRede) that holds each direction back by the delay; the record is found on the
// list and opened as the user does, one label of each of the 53 sizes typed, and "Gerar Etiqueta"
// clicked. Timed from the click to the preview on screen with its first page drawn, with the round trips
// the click took.
//
//   bench_rede_janela_real <server host/port> <database path on the server> <REF> [delay ms = 25]
//
// SYSDBA's password comes in the environment, ROTULIM_TEST_FB_PASSWORD (as the tests get it): never on the
// command line, which any user of the machine can read.
//
// Prints "clique_ms=N idas_e_voltas=N etiquetas=N".

#include "AberturaPelaLista.h"
#include "DialogosFalsos.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaDetalhes.h"
#include "app/AplicacaoRotulim.h"
#include "app/GeracaoEtiquetas.h"
#include "app/LocalizarEditor.h"
#include "app/TfrmRotulim.h"
#include "data/AmbienteFirebird.h"
#include "data/Tamanhos.h"
#include "fixtures/ReleRede.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>

namespace {

void escreverArquivo(const QString& caminho, const QString& texto, mode_t modo = 0644)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(texto.toUtf8());
    f.close();
    ::chmod(QFile::encodeName(caminho).constData(), modo);
}

int falhou(const DialogosFalsos& dialogos)
{
    for (const MensagemDialogo& m : dialogos.mensagens())
        std::fprintf(stderr, "mensagem: %s: %s\n", qPrintable(m.titulo), qPrintable(m.texto));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QString senha = qEnvironmentVariable("ROTULIM_TEST_FB_PASSWORD");
    if (argc < 4 || senha.isEmpty()) {
        std::fprintf(stderr, "uso: ROTULIM_TEST_FB_PASSWORD=<senha do SYSDBA> bench_rede_janela_real "
                             "<servidor/porta> <banco> <REF> [atraso ms]\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString servidor = QString::fromLocal8Bit(argv[1]);
    ReleRede rele(servidor.section(QLatin1Char('/'), 0, 0).toStdString(),
                  servidor.section(QLatin1Char('/'), 1).toInt(),
                  std::chrono::milliseconds(argc > 4 ? std::atoi(argv[4]) : 25));

    // This computer's settings: the server's database through the relay.
    QTemporaryDir configuracao;
    QDir().mkpath(configuracao.filePath(QStringLiteral("rotulim")));
    escreverArquivo(configuracao.filePath(QStringLiteral("rotulim/rotulim.ini")),
                    QStringLiteral("[ROTULIM]\nPATH_BASE=127.0.0.1/%1:%2\nPATH=\nCONEXAO=Servidor\n")
                        .arg(rele.porta())
                        .arg(QString::fromLocal8Bit(argv[2])));
    escreverArquivo(configuracao.filePath(QStringLiteral("rotulim/credentials.ini")),
                    QStringLiteral("[CREDENCIAIS]\nSENHA_BANCO=%1\nCHAVE_APLICACAO=\n").arg(senha), 0600);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracao.path()));

    AmbienteFirebird::preparar();
    int argcApp = 1;
    AplicacaoRotulim app(argcApp, argv);
    DialogosFalsos dialogos;
    TfrmRotulim janela;
    janela.show();
    if (!dialogos.mensagens().isEmpty())
        return falhou(dialogos);

    // The record found on the list and opened, one label of each size typed.
    const QString ref = QString::fromLocal8Bit(argv[3]);
    if (!abrirPelaLista(janela, ref)) {
        std::fprintf(stderr, "registro não encontrado: %s\n", qPrintable(ref));
        return 1;
    }
    for (const TTamanho& t : Tamanhos)
        if (auto* editor =
                qobject_cast<QLineEdit*>(localizarEditor(&janela, CatalogoTamanhos::nomeEditor(t))))
            editor->setText(QStringLiteral("1"));
    QCoreApplication::processEvents();

    // The click, up to the preview's first page on screen.
    const std::uint64_t antes = rele.totais().idasEVoltas;
    QElapsedTimer relogio;
    relogio.start();
    clicarComoUsuario(janela.detalhes()->btnGera());
    while (previews().isEmpty() && dialogos.mensagens().isEmpty() && relogio.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (previews().isEmpty())
        return falhou(dialogos);
    PreviewEtiquetas* preview = previews().first();
    preview->grab(); // paints what the screen would show, the first page with it
    const qint64 ms = relogio.elapsed();
    const std::uint64_t idasEVoltas = rele.totais().idasEVoltas - antes;
    std::printf("clique_ms=%lld idas_e_voltas=%llu etiquetas=%lld\n", static_cast<long long>(ms),
                static_cast<unsigned long long>(idasEVoltas),
                static_cast<long long>(janela.geracao()->linhas().size()));
    fecharPreviews();
    return 0;
}
