// Runs the stand-in on its own: fake_ai [port]. Prints the API bases, the
// key it accepts and the certificate a client must trust, then every request.
// fake_ai --plain [port] serves a local model server over plain HTTP instead.
#include "fake_ai.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool plain = args.removeAll(QStringLiteral("--plain")) > 0;
    const quint16 port = args.isEmpty() ? 0 : quint16(args.first().toUInt());
    QTextStream out(stdout);
    FakeAi server;
    const auto log = [&out](const AiReceived &r) {
        out << r.method << " " << r.path << (r.query.isEmpty() ? QByteArray() : "?" + r.query) << "\n";
        if (!r.body.isEmpty())
            out << r.body << "\n";
        out.flush();
    };
    QObject::connect(&server, &FakeAi::received, &server, log);
    if (plain) {
        if (!server.startPlain(port)) {
            QTextStream(stderr) << "could not listen on 127.0.0.1:" << port << "\n";
            return 1;
        }
        out << "local: " << server.base(FakeAiApi::local) << "\n";
        out.flush();
        return app.exec();
    }
    const auto tls = TestTls::generate();
    if (!tls) {
        QTextStream(stderr) << "could not make a certificate (is openssl installed?)\n";
        return 1;
    }
    const QString certPath = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/fake_ai_cert.pem");
    QFile cert(certPath);
    if (cert.open(QIODevice::WriteOnly)) {
        cert.write(tls->certificate.toPem());
        cert.close(); // before the event loop: the program usually ends by a signal
    }
    if (!server.start(*tls, port)) {
        QTextStream(stderr) << "could not listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "openai: " << server.base(FakeAiApi::openai) << "\n"
        << "claude: " << server.base(FakeAiApi::claude) << "\n"
        << "gemini: " << server.base(FakeAiApi::gemini) << "\n"
        << "certificate: " << certPath << "\n"
        << "key: " << FakeAi::defaultKey << "\n";
    out.flush();
    return app.exec();
}
