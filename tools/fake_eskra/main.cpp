// Runs the stand-in on its own: fake_eskra [port]. Prints the origin and the
// path of the certificate a client must trust.
#include "fake_eskra.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A missing argument gives 0; toUInt also yields 0 for non-numeric text, and the quint16 cast
    // keeps only the low 16 bits of larger numbers.
    const quint16 port = argc > 1 ? quint16(QString::fromLocal8Bit(argv[1]).toUInt()) : 0;
    const auto tls = TestTls::generate();
    QTextStream out(stdout);
    if (!tls) {
        QTextStream(stderr) << "could not make a certificate (is openssl installed?)\n";
        return 1;
    }
    const QString certPath = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/fake_eskra_cert.pem");
    QFile cert(certPath);
    // When the file cannot be opened nothing is written, yet the server still starts and the path
    // is still printed.
    if (cert.open(QIODevice::WriteOnly))
        cert.write(tls->certificate.toPem());
    FakeEskra server;
    if (!server.start(*tls, port)) {
        QTextStream(stderr) << "could not listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "origin: " << server.origin().toString() << "\n"
        << "certificate: " << certPath << "\n"
        << "token: " << FakeEskra::defaultToken << "\n";
    // Flushing before exec makes the three lines visible at once even when stdout is a pipe, since
    // exec blocks.
    out.flush();
    return app.exec();
}
