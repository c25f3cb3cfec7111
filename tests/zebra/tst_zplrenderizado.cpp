// A generated Zebra label drawn by an independent ZPL renderer (npm zpl-renderer-js, installed by
// scripts/test into the folder ROTULIM_ZPL_RENDERER): its barcode must decode and fit the label.

#include "fixtures/Decodificador.h"
#include "fixtures/ServidorTeste.h"
#include "zebra/LogoZebra.h"
#include "zebra/ZplEtiqueta.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const char kRenderizador[] = R"(import { ready } from "zpl-renderer-js";
import fs from "node:fs";
const { api } = await ready;
const zpl = fs.readFileSync(process.argv[2], "utf8");
const png = await api.zplToBase64Async(zpl, 60, 30, 8);
fs.writeFileSync(process.argv[3], Buffer.from(png, "base64"));
)";
} // namespace

class TstZplRenderizado : public QObject
{
    Q_OBJECT

    QString m_pasta;

    QImage renderizar(const QString& zpl)
    {
        QTemporaryDir tmp;
        const QString entrada = tmp.filePath(QStringLiteral("etiqueta.zpl"));
        const QString saida = tmp.filePath(QStringLiteral("etiqueta.png"));
        QFile f(entrada);
        f.open(QIODevice::WriteOnly);
        f.write(zpl.toUtf8());
        f.close();
        QProcess node;
        node.setWorkingDirectory(m_pasta);
        node.start(QStringLiteral("node"), {m_pasta + QStringLiteral("/renderizar.mjs"), entrada, saida});
        if (!node.waitForFinished(60000) || node.exitCode() != 0)
            qWarning("renderer: %s", node.readAllStandardError().constData());
        return QImage(saida);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_pasta = qEnvironmentVariable("ROTULIM_ZPL_RENDERER");
        if (m_pasta.isEmpty() || !QDir(m_pasta + QStringLiteral("/node_modules/zpl-renderer-js")).exists()) {
            if (ServidorTeste::emCI())
                QFAIL("ROTULIM_ZPL_RENDERER does not hold zpl-renderer-js (scripts/test installs it)");
            QSKIP("no ZPL renderer (run through scripts/test)");
        }
        QFile script(m_pasta + QStringLiteral("/renderizar.mjs"));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(kRenderizador);
    }

    void codigoCabeNaEtiqueta_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::newRow("EAN da loja") << "2000000000015";
        QTest::newRow("EAN com zero") << "0123456789012";
    }
    void codigoCabeNaEtiqueta()
    {
        QFETCH(QString, numero);
        QImage preto(40, 40, QImage::Format_RGB32);
        preto.fill(Qt::black);
        const QString zpl = MontarZPLEtiqueta(numero, QStringLiteral("A1020"), QStringLiteral("Açaí"),
                                              QStringLiteral("38"), ConverterLogoParaGFA(PrepararLogoZebra(preto)));
        const QImage etiqueta = renderizar(zpl);
        QCOMPARE(etiqueta.size(), QSize(480, 240));
        const QVector<CodigoLido> lidos = lerCodigos(etiqueta);
        QCOMPARE(lidos.size(), 1);
        QCOMPARE(lidos[0].texto, numero);
        QVERIFY2(lidos[0].posicao.right() < 470, qPrintable(QString::number(lidos[0].posicao.right())));
        // The logo prints at its place: 105 × 105 dots from 10,20.
        QCOMPARE(qGray(etiqueta.pixel(60, 70)), 0);
    }

    // The same label with the barcode command as first written (no mode): the printer starts in
    // subset B, the symbol runs past the 480-dot width and nothing can read it.
    void semModoAutomaticoNaoCabe()
    {
        QString zpl = MontarZPLEtiqueta(QStringLiteral("2000000000015"), QStringLiteral("A1"), QStringLiteral("B"),
                                        QStringLiteral("38"), ConverterLogoParaGFA(PrepararLogoZebra(QImage(1, 1, QImage::Format_RGB32))));
        zpl.replace(QStringLiteral("^BCN,60,Y,N,N,A"), QStringLiteral("^BCN,60,Y,N,N"));
        QVERIFY(lerCodigos(renderizar(zpl)).isEmpty());
    }
};

QTEST_MAIN(TstZplRenderizado)
#include "tst_zplrenderizado.moc"
