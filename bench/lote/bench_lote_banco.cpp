// Makes the database of the batch benchmark: N label records of "60 x 40 - Com Código Barras", each with
// ten sizes of five units (50 labels and 10 new numbers per record), references R0001... in list order.
// With --imagem every record has a picture of its own (64 x 64 PNG) and "Com imagem"; with --camera a
// camera's picture (4000 x 3000 JPEG, eight different ones in turn) and "Com imagem".
//
//   bench_lote_banco <database.fdb> <N> [--imagem | --camera]

#include "data/CriadorBanco.h"
#include "data/FbConnection.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVector>
#include <cstdio>

namespace {

QByteArray figura(int n)
{
    QImage imagem(64, 64, QImage::Format_RGB32);
    imagem.fill(QColor::fromHsv(n * 37 % 360, 200, 220));
    QPainter p(&imagem);
    p.drawText(imagem.rect(), Qt::AlignCenter, QString::number(n));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

// A 12-megapixel photograph's worth of pixels: a gradient with the number, about 1 MB as JPEG.
QByteArray foto(int n)
{
    QImage imagem(4000, 3000, QImage::Format_RGB32);
    QPainter p(&imagem);
    QLinearGradient fundo(0, 0, 4000, 3000);
    fundo.setColorAt(0, QColor::fromHsv(n * 37 % 360, 200, 220));
    fundo.setColorAt(1, QColor::fromHsv(n * 37 % 360, 120, 90));
    p.fillRect(imagem.rect(), fundo);
    QFont fonte = p.font();
    fonte.setPixelSize(1200);
    p.setFont(fonte);
    p.drawText(imagem.rect(), Qt::AlignCenter, QString::number(n));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Text on the pictures needs the fonts of a GUI application; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: bench_lote_banco <banco.fdb> <N> [--imagem | --camera]\n");
        return 2;
    }
    const bool camera = argc > 3 && QByteArray(argv[3]) == "--camera";
    const bool comImagem = camera || (argc > 3 && QByteArray(argv[3]) == "--imagem");
    QVector<QByteArray> fotos;
    for (int i = 0; camera && i < 8; ++i)
        fotos << foto(i + 1);
    const int n = QByteArray(argv[2]).toInt();
    FbConnectionSettings s;
    s.libraryFile = QStringLiteral("libfbclient.so.2");
    s.database = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    s.embedded = true;
    // Forced writes, as a shop's database: every number issued is on disk when its transaction ends.
    CriadorBanco::criar(s);
    FbConnection fb;
    fb.open(s);
    fb.startTransaction();
    for (int i = 1; i <= n; ++i)
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, TIPO_ETQ, LOGO, IMAGEM, "
                                  "Q34, Q35, Q36, Q37, Q38, Q39, Q40, Q41, Q42, Q43) VALUES (?, ?, ?, ?, ?, "
                                  "'60 x 40 - Com Código Barras', ?, ?, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5)"),
                   {i, QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Marrom Café"),
                    QStringLiteral("Tênis Casual %1").arg(i, 4, 10, QLatin1Char('0')),
                    QStringLiteral("Couro legítimo"), comImagem ? QStringLiteral("S") : QStringLiteral("N"),
                    camera      ? QVariant(fotos[(i - 1) % fotos.size()])
                    : comImagem ? QVariant(figura(i))
                                : QVariant()});
    fb.commit();
    std::printf("%d registros\n", n);
    return 0;
}
