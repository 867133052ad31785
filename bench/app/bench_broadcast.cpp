// What one synchronised switch costs on the session bus: a broadcast to generators that answer
// at once, and one that has to wait out a service that takes the call and never answers (the
// bound, one second, is what it should cost). Run through tests/support/with-session-bus.
#include "app/GeneratorBus.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>

#include <memory>
#include <vector>

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "app_bench_broadcast";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class Service : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.harwick.Quelmar.Generator")
    Q_PROPERTY(QString Title READ title)
public:
    Service(qint64 number, bool answers)
        : name_(generatorbus::serviceNameFor(number)),
          connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)),
          answers_(answers) {
        connection_.registerObject("/Generator", this,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllProperties);
        connection_.registerService(name_);
    }
    ~Service() override {
        connection_.unregisterService(name_);
        QDBusConnection::disconnectFromBus(name_);
    }
    QString title() const { return QStringLiteral("Quelmar"); }
    QString name() const { return name_; }

public slots:
    void Message(uint, uint, int) {
        if (!answers_)
            setDelayedReply(true);
    }

private:
    QString name_;
    QDBusConnection connection_;
    bool answers_;
};

void BM_BroadcastToAnsweringGenerators(benchmark::State& state) {
    application();
    std::vector<std::unique_ptr<Service>> services;
    QStringList names;
    for (int i = 0; i < state.range(0); ++i) {
        services.push_back(std::make_unique<Service>(4100000000 + i, true));
        names << services.back()->name();
    }
    const QDBusConnection bus = QDBusConnection::sessionBus();
    for (auto _ : state) {
        const auto report = generatorbus::sendToGenerators(bus, names, 1027, 1, 0);
        if (report.answered.size() != names.size())
            state.SkipWithError("a generator did not answer");
    }
}
BENCHMARK(BM_BroadcastToAnsweringGenerators)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_BroadcastPastASilentService(benchmark::State& state) {
    application();
    Service silent(4100000100, false);
    Service answering(4100000101, true);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    for (auto _ : state) {
        const auto report =
            generatorbus::sendToGenerators(bus, {silent.name(), answering.name()}, 1027, 1, 0);
        if (report.unanswered.size() != 1 || report.answered.size() != 1)
            state.SkipWithError("unexpected answers");
    }
}
BENCHMARK(BM_BroadcastPastASilentService)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench_broadcast.moc"
