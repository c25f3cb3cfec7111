// Time of one edit in the label model editor for a copy of every built-in model: the check the edit runs
// at once (the model written and read back with every check) and the drawing it schedules (the label at the
// printer's dots, then the view painted), at the default printer resolution and at 600 dpi.
//
//   bench_editor [edits per model, default 30]
//
// Prints "model,label_px,check_ms,redraw_ms,label_px_600,redraw600_ms" (medians) and the worst of each; the
// first edits of a model (fonts) are not counted. The shop's folder is a temporary one: nothing is saved.

#include "app/AmostraEtiqueta.h"
#include "app/Dialogos.h"
#include "app/EditorModelos.h"
#include "app/TabelaElementos.h"
#include "app/VisaoEtiqueta.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/ModelosEmbutidos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir dados;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dados.path()));
    QApplication app(argc, argv);
    const int vezes = argc > 1 ? std::max(1, QString::fromUtf8(argv[1]).toInt()) : 30;
    constexpr int kAquecimento = 3;

    // Leaving each copy discards it.
    Dialogos::setRespondente([](const MensagemDialogo&) { return 0; });
    EditorModelos editor;
    editor.resize(1200, 640);
    editor.carregar();
    QImage tela(editor.visao()->size(), QImage::Format_ARGB32_Premultiplied);

    std::printf("model,label_px,check_ms,redraw_ms,label_px_600,redraw600_ms\n");
    double piorConferir = 0, piorDesenho = 0, piorDesenho600 = 0;
    int n = 0;
    for (const ConjuntoModelos::Entrada& e : ModelosEmbutidos::conjunto().modelos()) {
        const QString origem = e.modelo.tipos[0].nome.trimmed();
        editor.lstModelos()->setCurrentItem(editor.lstModelos()->findItems(origem, Qt::MatchStartsWith)[0]);
        editor.edtNomeCopia()->setText(QStringLiteral("Cópia %1").arg(++n));
        editor.btnDuplicarClick();
        TabelaElementos* tabela = editor.tabela();
        if (tabela->rowCount() == 0)
            continue;
        const int x = tabela->item(0, TabelaElementos::ColX)->data(Qt::EditRole).toInt();
        std::vector<double> conferir, desenho, desenho600;
        QSize px600;
        for (int i = 0; i < kAquecimento + vezes; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            tabela->item(0, TabelaElementos::ColX)->setData(Qt::EditRole, x + i % 2);
            const double c = relogio.nsecsElapsed() / 1e6;
            relogio.restart();
            editor.visao()->redesenhar();
            editor.visao()->render(&tela);
            const double d = relogio.nsecsElapsed() / 1e6;
            relogio.restart();
            LayoutEtiqueta layout(editor.modelo().definicao);
            px600 = AmostraEtiqueta::desenharParaImpressora(layout, LinhaImpressao{QStringLiteral("12345")},
                                                            600, QDate::currentDate())
                        .imagem.size();
            const double d600 = relogio.nsecsElapsed() / 1e6;
            if (i >= kAquecimento) {
                conferir.push_back(c);
                desenho.push_back(d);
                desenho600.push_back(d600);
            }
        }
        piorConferir = std::max(piorConferir, *std::max_element(conferir.begin(), conferir.end()));
        piorDesenho = std::max(piorDesenho, *std::max_element(desenho.begin(), desenho.end()));
        piorDesenho600 = std::max(piorDesenho600, *std::max_element(desenho600.begin(), desenho600.end()));
        const QSize px = editor.visao()->desenho().imagem.size();
        std::printf("%s,%dx%d,%.2f,%.2f,%dx%d,%.2f\n", qPrintable(e.modelo.definicao.classe), px.width(),
                    px.height(), mediana(conferir), mediana(desenho), px600.width(), px600.height(),
                    mediana(desenho600));
    }
    std::printf("worst check %.2f ms, redraw %.2f ms, redraw at 600 dpi %.2f ms\n", piorConferir, piorDesenho,
                piorDesenho600);
    return 0;
}
