#pragma once
// While it lives, the first builder of the import acts throws for one goods code, as an unreadable
// act table would; the builder is put back when it ends. For tests of what a failed act step leaves.

#include "acts/ActAggregator.h"
#include "acts/ActRegistry.h"

#include <QString>

#include <stdexcept>

namespace KordoTest {

class FailingActBuilder {
public:
    static constexpr const char* Reason = "act table unreadable";

    explicit FailingActBuilder(const QString& failingCode)
        : name_(acts::BuildersOf(acts::ListId::ImportMain).front().toString()) {
        acts::Registry& registry = acts::Registry::instance();
        const acts::BuilderFn* real = registry.builder(name_);
        if (!real)
            throw std::logic_error("the import list's first builder is not registered");
        kept_ = *real;
        registry.removeBuilder(name_);
        registry.addBuilder(name_, [kept = kept_, failingCode](const acts::BuildContext& ctx) {
            if (ctx.GoodKod == failingCode)
                throw std::runtime_error(Reason);
            return kept(ctx);
        });
    }
    ~FailingActBuilder() {
        acts::Registry& registry = acts::Registry::instance();
        registry.removeBuilder(name_);
        registry.addBuilder(name_, kept_);
    }
    FailingActBuilder(const FailingActBuilder&) = delete;
    FailingActBuilder& operator=(const FailingActBuilder&) = delete;

private:
    QString name_;
    acts::BuilderFn kept_;
};

} // namespace KordoTest
