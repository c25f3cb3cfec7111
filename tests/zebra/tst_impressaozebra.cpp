// Zebra jobs through a real CUPS spooler: a private cupsd, a raw queue, and a listener on 127.0.0.1
// standing in for the printer.

#include "fixtures/IntermediarioIpp.h"
#include "fixtures/ServidorCups.h"
#include "labels/ErroEtiqueta.h"
#include "printing/ImpressoraCups.h"
#include "printing/Impressoras.h"
#include "zebra/ImprimirEtiquetasZebra.h"
#include "zebra/LogoZebra.h"

#include <QFile>
#include <QTest>
#include <cups/cups.h>

namespace {
LinhaImpressao linha(int i)
{
    LinhaImpressao l;
    l.REF = QStringLiteral("Ref%1").arg(i);
    l.COR = QStringLiteral("Açaí");
    l.TAM = QStringLiteral("38");
    l.COD_BARRAS = QStringLiteral("7891234567895");
    return l;
}

QImage logo()
{
    QImage imagem(64, 64, QImage::Format_RGB32);
    imagem.fill(Qt::black);
    return imagem;
}

QByteArray trabalhoDe(const QVector<LinhaImpressao>& linhas)
{
    return MontarTrabalhoZebra(linhas, ConverterLogoParaGFA(PrepararLogoZebra(logo())), true);
}

// Prints the rows through CUPS; the error's text, empty when the job was sent.
QString imprimir(const QString& impressora, const QVector<LinhaImpressao>& linhas)
{
    ImpressoraCups cups;
    try {
        ImprimirEtiquetasZebra(impressora, linhas, logo(), true, cups);
    } catch (const ErroEtiqueta& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The states of the queue's jobs, oldest first.
QList<int> estadosDosTrabalhos(const char* fila)
{
    cups_job_t* trabalhos = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabalhos, fila, 0, CUPS_WHICHJOBS_ALL);
    QList<int> estados;
    for (int i = 0; i < n; ++i)
        estados << int(trabalhos[i].state);
    cupsFreeJobs(n, trabalhos);
    return estados;
}
} // namespace

class TstImpressaoZebra : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorCups> m_cups;

private Q_SLOTS:
    void init()
    {
        INICIAR_CUPS(m_cups);
        QVERIFY2(m_cups->criarFilaRaw(QStringLiteral("ZebraTeste")), qPrintable(m_cups->motivo()));
    }
    void cleanup() { m_cups.reset(); }

    void cincoLinhasUmTrabalho()
    {
        QVector<LinhaImpressao> linhas;
        for (int i = 1; i <= 5; ++i)
            linhas << linha(i);
        ImpressoraCups cups;
        ImprimirEtiquetasZebra(QStringLiteral("ZebraTeste"), linhas, logo(), true, cups);
        const QByteArray esperado = trabalhoDe(linhas);
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->recebido().size(), esperado.size(), 20000);
        QCOMPARE(m_cups->recebido(), esperado);
        QCOMPARE(m_cups->conexoes(), 1);
        QCOMPARE(m_cups->recebido().count("^XA"), 5);
    }

    // A large job goes out in parts with the same bytes as one buffer; a cancel part-way leaves no job
    // and is never reported as sent.
    void emPartesECancelado()
    {
        LinhasImpressao linhas;
        linhas.acrescentar(linha(1), 150);
        linhas.acrescentar(linha(2), 60);
        ImpressoraCups cups;
        QList<qsizetype> avisos;
        ImprimirEtiquetasZebra(QStringLiteral("ZebraTeste"), linhas, logo(), true, cups,
                               [&](qsizetype feitas, qsizetype total) {
                                   avisos << feitas;
                                   return total == 210;
                               });
        QCOMPARE(avisos, (QList<qsizetype>{64, 128, 192, 210}));
        const QByteArray esperado =
            MontarTrabalhoZebra(linhas, ConverterLogoParaGFA(PrepararLogoZebra(logo())), true);
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->recebido().size(), esperado.size(), 20000);
        QCOMPARE(m_cups->recebido(), esperado);

        bool cancelado = false;
        try {
            ImprimirEtiquetasZebra(QStringLiteral("ZebraTeste"), linhas, logo(), true, cups,
                                   [](qsizetype feitas, qsizetype) { return feitas < 128; });
        } catch (const ImpressaoCancelada&) {
            cancelado = true;
        }
        QVERIFY(cancelado);
        // Cut short before its end: the spooler made no job of it, not even an empty one, and the
        // printer got nothing more.
        QTest::qWait(500);
        QTRY_COMPARE_WITH_TIMEOUT(estadosDosTrabalhos("ZebraTeste"), QList<int>{IPP_JSTATE_COMPLETED}, 10000);
        QCOMPARE(m_cups->recebido(), esperado);
    }

    // A printer saved as "fila/instância", as the printer list names an instance: the job goes to the
    // queue with the instance's options, here two copies, so the printer gets the labels twice.
    void instanciaDaFila()
    {
        QVERIFY(m_cups->criarInstancia(QStringLiteral("ZebraTeste"), QStringLiteral("instancia"),
                                       QStringLiteral("copies=2")));
        QVERIFY2(Impressoras::ImpressoraExiste(QStringLiteral("ZebraTeste/instancia")),
                 qPrintable(Impressoras::instaladas().join(QLatin1Char(','))));
        QCOMPARE(imprimir(QStringLiteral("ZebraTeste/instancia"), {linha(1)}), QString());
        const QByteArray esperado = trabalhoDe({linha(1)});
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->recebido().size(), 2 * esperado.size(), 20000);
        QCOMPARE(m_cups->recebido(), esperado + esperado);
    }

    // A spooler may take a job while ignoring or substituting an attribute, and say so with another
    // successful status than plain "successful-ok": the job counts as sent and is left to print.
    void aceitoComAtributosIgnorados()
    {
        IntermediarioIpp intermediario(m_cups->socket());
        QVERIFY(intermediario.iniciar());
        cupsSetServer(intermediario.endereco().constData());
        const QString erro = imprimir(QStringLiteral("ZebraTeste"), {linha(1)});
        cupsSetServer(QFile::encodeName(m_cups->socket()).constData());
        QVERIFY(intermediario.substituicoes() > 0);
        QCOMPARE(erro, QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->recebido(), trabalhoDe({linha(1)}), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(estadosDosTrabalhos("ZebraTeste"), QList<int>{IPP_JSTATE_COMPLETED}, 20000);
    }

    // The error names the spooler's own reason, as lp gives it.
    void filaInexistente()
    {
        const QString motivo = m_cups->recusaDoLp(QStringLiteral("NaoExiste"));
        QVERIFY(!motivo.isEmpty());
        QCOMPARE(imprimir(QStringLiteral("NaoExiste"), {linha(1)}),
                 QStringLiteral("Falha ao enviar ZPL para a impressora: NaoExiste\r\nMotivo: ") + motivo);
    }

    void spoolerParado()
    {
        m_cups->parar();
        ImpressoraCups cups;
        QVERIFY(!cups.enviar(QStringLiteral("ZebraTeste"), "^XA^XZ"));
    }

    void verificacoesAntesDeEnviar_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QImage>("imagem");
        QTest::addColumn<QString>("erro");
        QTest::newRow("sem impressora")
            << " \t" << 1 << logo() << "Impressora Zebra não configurada (campo imp_zebra vazio).";
        QTest::newRow("sem linhas") << "ZebraTeste" << 0 << logo() << "Dataset de etiquetas está vazio.";
        QTest::newRow("sem logo") << "ZebraTeste" << 1 << QImage() << "Logo inválido. Verifique imgLogo.";
    }
    void verificacoesAntesDeEnviar()
    {
        QFETCH(QString, impressora);
        QFETCH(int, linhas);
        QFETCH(QImage, imagem);
        QFETCH(QString, erro);
        ImpressoraCups cups;
        QVector<LinhaImpressao> rows;
        for (int i = 0; i < linhas; ++i)
            rows << linha(i);
        try {
            ImprimirEtiquetasZebra(impressora, rows, imagem, true, cups);
            QFAIL("sent anyway");
        } catch (const ErroEtiqueta& e) {
            QCOMPARE(QString::fromUtf8(e.what()), erro);
        }
        QTest::qWait(200);
        QCOMPARE(m_cups->conexoes(), 0);
    }

    void listaDeImpressoras()
    {
        QVERIFY(m_cups->criarFilaRaw(QStringLiteral("Escritorio")));
        m_cups->definirPadrao(QStringLiteral("Escritorio"));
        const QStringList lista = Impressoras::instaladas();
        QVERIFY2(lista.contains(QStringLiteral("ZebraTeste")) && lista.contains(QStringLiteral("Escritorio")),
                 qPrintable(lista.join(QLatin1Char(','))));
        QVERIFY(Impressoras::ImpressoraExiste(QStringLiteral("zebrateste")));
        QVERIFY(!Impressoras::ImpressoraExiste(QStringLiteral("Zebra")));
        QCOMPARE(Impressoras::indiceAtual(lista), lista.indexOf(QStringLiteral("Escritorio")));
    }
};

QTEST_MAIN(TstImpressaoZebra)
#include "tst_impressaozebra.moc"
