#include "platform/web/WebSaveSync.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/save/SaveStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Callbacks into C++ are passed as their function table index. The folder is mounted on IDBFS. The
// one-tab lock is the page's Web Lock "plinkwell-save", held for as long as the page lives; a
// browser without Web Locks owns its save as before.
// clang-format off
EM_JS(void, plinkwell_web_save_open, (const char* dirText, int ready), {
    var dir = UTF8ToString(dirText);
    var call = function(isOwner, isLoaded) { getWasmTableEntry(ready)(isOwner ? 1 : 0, isLoaded ? 1 : 0); };
    try { FS.mkdirTree(dir); } catch (e) {}
    try { FS.mount(IDBFS, {}, dir); } catch (e) { call(false, false); return; }
    var load = function(isOwner) {
        FS.syncfs(true, function(e) { call(isOwner, !e); });
    };
    if (typeof navigator !== "undefined" && navigator.locks && navigator.locks.request) {
        navigator.locks.request("plinkwell-save", {ifAvailable: true}, function(lock) {
            load(lock !== null);
            return lock === null ? undefined : new Promise(function() {});
        }).catch(function() { load(false); });
    } else {
        load(true);
    }
});

EM_JS(void, plinkwell_web_save_write, (int done), {
    FS.syncfs(false, function(e) { getWasmTableEntry(done)(e ? 0 : 1); });
});

EM_JS(void, plinkwell_web_save_watch_page, (int hidden), {
    if (typeof document === "undefined") {
        return;
    }
    var write = function() { getWasmTableEntry(hidden)(); };
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") {
            write();
        }
    });
    window.addEventListener("pagehide", write);
});
// clang-format on

namespace {

template <typename Function>
int TableIndex(Function* function) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(function));
}

// The page has one save, so one open sync and one write-back in flight at a time.
WebSaveSync* pageSync = nullptr;
std::function<void(std::unique_ptr<WebSaveSync>)> pendingReady;
std::function<void(bool)> pendingWrite;

void OnWritten(int isOk) {
    auto done = std::move(pendingWrite);
    pendingWrite = nullptr;
    if (done) {
        done(isOk != 0);
    }
}

void OnPageHidden() {
    if (pageSync != nullptr) {
        pageSync->Request();
    }
}

void OnOpened(int isOwner, int isLoaded) {
    if (isLoaded == 0) {
        std::fprintf(stderr,
                     "the browser's storage could not be read; this tab's progress is not kept\n");
    } else if (isOwner == 0) {
        std::fprintf(stderr, "the game is open in another tab; this tab's progress is not kept\n");
    }
    auto sync = std::make_unique<WebSaveSync>(
        [](std::function<void(bool)> done) {
            pendingWrite = std::move(done);
            plinkwell_web_save_write(TableIndex(&OnWritten));
        },
        isOwner != 0 && isLoaded != 0);
    pageSync = sync.get();
    plinkwell_web_save_watch_page(TableIndex(&OnPageHidden));
    auto ready = std::move(pendingReady);
    pendingReady = nullptr;
    ready(std::move(sync));
}

}  // namespace

void WebSaveSync::Open(const std::string& dir,
                       std::function<void(std::unique_ptr<WebSaveSync>)> ready) {
    pendingReady = std::move(ready);
    plinkwell_web_save_open(dir.c_str(), TableIndex(&OnOpened));
}
#endif

WebSaveSync::WebSaveSync(Writer writeBack, bool isOwner)
    : writer(std::move(writeBack)), ownsSave(isOwner), self(std::make_shared<WebSaveSync*>(this)) {}

WebSaveSync::~WebSaveSync() {
    *self = nullptr;
#ifdef __EMSCRIPTEN__
    if (pageSync == this) {
        pageSync = nullptr;
    }
#endif
}

void WebSaveSync::Watch(SaveStore& store) {
    store.SetOnCommitted([this] { Request(); });
}

void WebSaveSync::Request() {
    if (!ownsSave) {
        return;
    }
    if (isWriting) {
        isAskedAgain = true;
        return;
    }
    Begin();
}

void WebSaveSync::Begin() {
    isWriting = true;
    isAskedAgain = false;
    std::weak_ptr<WebSaveSync*> alive = self;
    writer([alive](bool isOk) {
        const auto owner = alive.lock();
        if (owner && *owner != nullptr) {
            (*owner)->Finish(isOk);
        }
    });
}

void WebSaveSync::Finish(bool isOk) {
    isWriting = false;
    if (isOk) {
        ++written;
        hasReportedFailure = false;
    } else {
        ++failed;
        if (!hasReportedFailure) {
            std::fprintf(stderr,
                         "writing the save to the browser's storage failed; it is tried "
                         "again at the next save\n");
            hasReportedFailure = true;
        }
    }
    if (isAskedAgain) {
        Begin();
    }
}
