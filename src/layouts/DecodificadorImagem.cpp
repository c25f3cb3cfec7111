/*
 * Turns stored picture bytes back into an image by trying a fixed list of formats in turn, each
 * read from the first byte with content sniffing off, and optionally shrunk while decoding. When
 * every decoder fails, motivoDaFalha explains why: either the pixels go over the reader's
 * allocation limit, or the bytes are not a readable picture. lerArquivo reads a chosen file, tries
 * the format its extension names before the fixed list, and throws std::runtime_error with a
 * Portuguese message on any failure.
 */
#include "layouts/DecodificadorImagem.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <stdexcept>

namespace {

// The order of attempts; because each failure overwrites the saved error, the reported one comes
// from GIF.
const char* const kOrdem[] = {"jpeg", "png", "bmp", "gif"};

// The bytes read as one format only, from the first byte.
struct Leitura
{
    // The buffer is declared before the reader, so it is destroyed after the reader, and the
    // reader never holds a dead device.
    QBuffer buffer;
    QImageReader leitor;

    Leitura(const QByteArray& bytes, const QByteArray& formato)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        leitor.setDevice(&buffer);
        leitor.setFormat(formato);
        // With sniffing off, each attempt decodes only as the named format, which is what makes
        // the fixed order meaningful.
        leitor.setDecideFormatFromContent(false);
    }
};

QImage tentar(const QByteArray& bytes, const QByteArray& formato, QString* erro, const QSize& maximo = {})
{
    Leitura leitura(bytes, formato);
    if (maximo.isValid()) {
        const QSize tamanho = leitura.leitor.size();
        // The size is clamped on each side on its own, not by keeping the aspect ratio. Example:
        // 4000 x 3000 with a maximum of 1000 x 1000 reads as 1000 x 1000. When the header gives no
        // size, the picture is read whole.
        if (tamanho.isValid() && (tamanho.width() > maximo.width() || tamanho.height() > maximo.height()))
            leitura.leitor.setScaledSize(tamanho.boundedTo(maximo));
    }
    QImage imagem = leitura.leitor.read();
    if (imagem.isNull() && erro)
        *erro = leitura.leitor.errorString();
    return imagem;
}

[[noreturn]] void falhar(const QString& texto)
{
    // The text is carried as the UTF-8 bytes that QString::toStdString produces.
    throw std::runtime_error(texto.toStdString());
}

} // namespace

QImage DecodificadorImagem::decodificar(const QByteArray& bytes, QString* erro)
{
    return decodificar(bytes, QSize(), erro);
}

QImage DecodificadorImagem::decodificar(const QByteArray& bytes, const QSize& maximo, QString* erro)
{
    QString ultimoErro;
    for (const char* formato : kOrdem) {
        // The first format that yields a non-null image wins; later formats are not tried.
        QImage imagem = tentar(bytes, formato, &ultimoErro, maximo);
        if (!imagem.isNull())
            return imagem;
    }
    if (erro)
        *erro = ultimoErro;
    return {};
}

QString DecodificadorImagem::motivoDaFalha(const QByteArray& bytes, const QString& qual)
{
    // The decoders refuse a picture whose pixels would take more than the reader's allocation limit.
    const qint64 limite = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    for (const char* formato : kOrdem) {
        Leitura leitura(bytes, formato);
        const QSize tamanho = leitura.leitor.size();
        // A limit of zero or less means the reader allows any size, and a format whose header
        // gives no size cannot be judged; both move on to the next format.
        if (limite <= 0 || !tamanho.isValid())
            continue;
        const int bits = QImage::toPixelFormat(leitura.leitor.imageFormat()).bitsPerPixel();
        // Bits per pixel are rounded up to whole bytes, with 4 assumed when the format is unknown.
        const qint64 bytesPorPixel = bits > 0 ? (bits + 7) / 8 : 4;
        const qint64 pixels = qint64(tamanho.width()) * tamanho.height();
        // Example: 10000 x 8000 at 32 bits is 80,000,000 pixels x 4 = 320,000,000 bytes. With a
        // limit of 256 (268,435,456 bytes) the message says 80 megapixels and advises at most
        // 268435456 / 4 / 1000000 = 67 (integer division).
        if (pixels * bytesPorPixel <= limite)
            continue;
        const QLocale local(QLocale::Portuguese, QLocale::Brazil);
        return QStringLiteral("%1 tem %2 × %3 pixels (%4 megapixels) e é grande demais para ser mostrada. "
                              "Use uma imagem de até %5 megapixels.")
            .arg(qual)
            .arg(tamanho.width())
            .arg(tamanho.height())
            .arg(local.toString(qRound64(pixels / 1e6)))
            .arg(local.toString(limite / bytesPorPixel / 1000000));
    }
    // Reached when no format reports a size over the limit.
    return QStringLiteral("%1 não está em um formato que o programa leia (JPEG, PNG, BMP ou GIF) ou está "
                          "danificada.")
        .arg(qual);
}

QString DecodificadorImagem::erroAoCarregar(const QByteArray& bytes, const QString& erro, const QString& qual)
{
    return QStringLiteral("Erro ao carregar imagem: ") + erro + QStringLiteral("\r\n") +
           motivoDaFalha(bytes, qual);
}

bool DecodificadorImagem::extensaoAceita(const QString& arquivo)
{
    // Only the text after the last dot counts, so "foto.JPG" is accepted and "foto.jpg.bak" is
    // not.
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    return extensao == QLatin1String("jpg") || extensao == QLatin1String("jpeg") ||
           extensao == QLatin1String("png") || extensao == QLatin1String("bmp") ||
           extensao == QLatin1String("gif");
}

DecodificadorImagem::Arquivo DecodificadorImagem::lerArquivo(const QString& caminho, const QString& qual)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        falhar(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                   .arg(caminho, arquivo.errorString()));
    Arquivo lido;
    lido.bytes = arquivo.readAll();
    // A read that stops partway is caught here, after readAll, and the file is not decoded.
    if (arquivo.error() != QFileDevice::NoError)
        falhar(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()));

    QString extensao = QFileInfo(caminho).suffix().toLower();
    // Renamed so that a .jpg file is tried under the same name as the entry in kOrdem.
    if (extensao == QLatin1String("jpg"))
        extensao = QStringLiteral("jpeg");
    QString erro;
    lido.imagem = tentar(lido.bytes, extensao.toLatin1(), &erro);
    if (lido.imagem.isNull())
        lido.imagem = decodificar(lido.bytes, &erro);
    if (lido.imagem.isNull())
        falhar(QStringLiteral("O arquivo \"%1\" não contém uma imagem que possa ser mostrada: %2\n%3")
                   .arg(caminho, erro, motivoDaFalha(lido.bytes, qual)));
    return lido;
}
