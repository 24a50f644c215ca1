// What one click or clock tick costs the front end: from the injected event to the end of the
// repaint it causes, on Qt's offscreen platform, in time and heap allocations; and building the
// window itself. Fonts are set up as the game sets them up.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include <QApplication>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "empty_cells.h"
#include "play/game.h"
#include "puzzle/problems.h"
#include "ui/appearance.h"
#include "ui/desktop/font_setup.h"
#include "ui/form_view.h"
#include "window/form.h"

namespace {

using jikaban::Form1;
using jikaban::ui::FormView;

// The window as the game shows it, with problem 1 dealt and every pending paint done.
struct Window {
    Form1 form;
    jikaban::play::Game game{form};
    std::unique_ptr<FormView> view;

    Window() {
        view = std::make_unique<FormView>(game);
        form.RaiseLoad();
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) {
            std::abort();
        }
        view->ButtonFor(jikaban::Ctl::Command1)->click();
        Settle();
    }
    static void Settle() { QApplication::processEvents(); }
    // The timer that ends a run of resize steps with the pictures drawn smoothly once; none in a
    // build that has no such pass.
    QTimer* SizeSettling() const { return view->findChild<QTimer*>(QStringLiteral("sizeSettled")); }
    // The window resized to `size` and drawn, as a step of a resize by its edge.
    void ResizeStep(QSize size) const {
        view->resize(size);
        Settle();
    }
    // The same, and then the size rests: the smooth pass that follows is done at once.
    void ResizeAndRest(QSize size) const {
        ResizeStep(size);
        if (QTimer* settling = SizeSettling()) {
            settling->stop();
            QMetaObject::invokeMethod(settling, "timeout");
            Settle();
        }
    }
    // A press and release at a widget's centre, delivered to the window as the platform would.
    void Click(const QWidget* target) const {
        const QPoint at = target->mapTo(view.get(), target->rect().center());
        QTest::mousePress(view.get(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at);
    }
};

// The measured part of a click or a tick, between two callgrind client requests, so that
// callgrind counts its instructions alone (bench/instructions.py: valgrind --tool=callgrind
// --collect-atstart=no ui_bench --benchmark_filter=...); the total is divided by the measured
// events this program reports at its end. Outside valgrind a request is a few instructions
// that do nothing.
long measuredEvents = 0;

[[gnu::noinline]] void MeasuredClick(const Window& w, const QWidget* target) {
    CALLGRIND_TOGGLE_COLLECT;
    w.Click(target);
    Window::Settle();
    CALLGRIND_TOGGLE_COLLECT;
    ++measuredEvents;
}

[[gnu::noinline]] void MeasuredTick(Window& w) {
    CALLGRIND_TOGGLE_COLLECT;
    w.form.Tick();
    Window::Settle();
    CALLGRIND_TOGGLE_COLLECT;
    ++measuredEvents;
}

// One step of a resize by the window's edge: the window 4 px wider and taller (or narrower and
// shorter on the way back) and repainted, with more steps to come, so the pass that smooths the
// pictures once the size rests is held off, as the next step would.
[[gnu::noinline]] void MeasuredResize(const Window& w, QSize size) {
    CALLGRIND_TOGGLE_COLLECT;
    w.view->resize(size);
    if (QTimer* settling = w.SizeSettling()) {
        settling->stop();
    }
    Window::Settle();
    CALLGRIND_TOGGLE_COLLECT;
    ++measuredEvents;
}

// A right placement: model update, completion scan, ring update and the repaint, which
// includes redrawing every cell whose highlight ring changes.
void BM_CellClickRepaint(benchmark::State& state) {
    const std::vector<int> cells = jikaban::bench::EmptyCellsBySlot();
    const jikaban::puzzle::Problem& p = jikaban::puzzle::kProblem1;
    Window w;
    std::size_t next = 0;
    int chosen = -1;
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        const int cell = cells[next];
        const int slot = p.solution[cell] - 1;
        if (slot != chosen) {
            state.PauseTiming();
            w.Click(w.view->PaletteSlot(slot));
            Window::Settle();
            chosen = slot;
            state.ResumeTiming();
        }
        MeasuredClick(w, w.view->Cell(cell));
        if (++next == cells.size()) {
            state.PauseTiming();
            w.view->ButtonFor(jikaban::Ctl::Command1)->click();
            Window::Settle();
            next = 0;
            chosen = -1;
            state.ResumeTiming();
        }
    }
    allocs.Report(state);
}
BENCHMARK(BM_CellClickRepaint)->Unit(benchmark::kMicrosecond);

// A palette choice moves the highlight rings across the board: the widest repaint a click makes.
void BM_PaletteClickRepaint(benchmark::State& state) {
    Window w;
    int slot = 0;
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        MeasuredClick(w, w.view->PaletteSlot(slot));
        slot = (slot + 1) % 9;
    }
    allocs.Report(state);
}
BENCHMARK(BM_PaletteClickRepaint)->Unit(benchmark::kMicrosecond);

// One second of the running clock: the model's tick, the time box's new text and its repaint.
void BM_TickRepaint(benchmark::State& state) {
    Window w;
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        MeasuredTick(w);
        if (w.form.ElapsedSeconds == 32767) {
            w.form.ElapsedSeconds = 0;  // keep measuring the running clock, not the held one
        }
    }
    allocs.Report(state);
}
BENCHMARK(BM_TickRepaint)->Unit(benchmark::kMicrosecond);

// Repainting the whole window at a scale, as exposing or restoring it does: every control, the
// pictures already drawn to that size by the first paint. The 200 % and 400 % figures are to be
// read against the 100 % one; the kanji must not make large windows disproportionately dear.
void BM_WholeWindowRepaint(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    Window w;
    w.view->resize(FormView::DesignSize() * scale);
    Window::Settle();
    w.view->repaint();
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        w.view->repaint();
    }
    allocs.Report(state);
    state.counters["pixels"] = static_cast<double>(w.view->width()) * w.view->height();
}
BENCHMARK(BM_WholeWindowRepaint)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

// Resizing near 100 %: back and forth between the designed size and 160 px more each way, 4 px
// per step, every step a new scale.
void BM_ResizeStep(benchmark::State& state) {
    Window w;
    const QSize designed = FormView::DesignSize();
    // The first step of a resize decodes the renditions the steps after it scale from.
    int step = 1;
    int direction = 1;
    w.ResizeStep(designed + QSize(4, 4));
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        if (step + direction < 0 || step + direction > 40) {
            direction = -direction;
        }
        step += direction;
        MeasuredResize(w, designed + QSize(4 * step, 4 * step));
    }
    allocs.Report(state);
}
BENCHMARK(BM_ResizeStep)->Unit(benchmark::kMicrosecond);

// Resident memory, in MiB: all of it, and the part that is the process's own (RssAnon: its
// heap and other private pages, not the libraries' code and data read from their files).
double ResidentMiB() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}
double AnonymousResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "RssAnon:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    }
    return 0;
}
double HeapInUseMiB() {
    return static_cast<double>(mallinfo2().uordblks) / (1 << 20);
}

// A visit to a large window: from 100 % to 400 % and back by the edge, 5 % a step, the size
// resting at either end. What stays resident afterwards, against the window before it grew,
// is memory a player never gets back while the game runs; what a second visit adds shows
// whether it is paid once or at every visit.
void BM_LargeWindowAndBack(benchmark::State& state) {
    for (auto _ : state) {
        Window w;
        const QSize designed = FormView::DesignSize();
        const auto visit = [&w, designed](benchmark::State& s) {
            for (int percent = 105; percent < 400; percent += 5) {
                w.ResizeStep(designed * percent / 100);
            }
            w.ResizeAndRest(designed * 4);
            s.counters["rss_400_MiB"] = ResidentMiB();
            for (int percent = 395; percent > 100; percent -= 5) {
                w.ResizeStep(designed * percent / 100);
            }
            w.ResizeAndRest(designed);
        };
        w.ResizeAndRest(designed);
        const double residentBefore = ResidentMiB();
        const double anonymousBefore = AnonymousResidentMiB();
        const double heapBefore = HeapInUseMiB();
        visit(state);
        const double residentAfter = ResidentMiB();
        state.counters["rss_before_MiB"] = residentBefore;
        state.counters["heap_before_MiB"] = heapBefore;
        state.counters["rss_after_MiB"] = residentAfter;
        state.counters["rss_growth_MiB"] = residentAfter - residentBefore;
        state.counters["anon_growth_MiB"] = AnonymousResidentMiB() - anonymousBefore;
        state.counters["heap_growth_MiB"] = HeapInUseMiB() - heapBefore;
        visit(state);
        state.counters["rss_second_growth_MiB"] = ResidentMiB() - residentAfter;
    }
}
BENCHMARK(BM_LargeWindowAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

// The in-process part of start-up: every widget built and the whole window drawn once.
void BM_BuildAndDraw(benchmark::State& state) {
    for (auto _ : state) {
        Form1 form;
        jikaban::play::Game game(form);
        FormView view(game);
        form.RaiseLoad();
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_BuildAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A window's repaint waits for a platform timer (5 ms by default). At 0 it runs in the same
    // Settle as the input that caused it, so that each measurement holds its own repaint and not,
    // now and then, the one of an unmeasured palette click before it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME")) {
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    }
    jikaban::ui::UseGameFontsOnly();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    jikaban::ui::InstallFontSubstitution();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "measured events: %ld\n", measuredEvents);
    return 0;
}
