#include "platform/web/WebSaveSync.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/save/SaveStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Callbacks into C++ are passed as their function table index. Which files are the store's own
// is said once, in WebSaveFiles.js, put before this code at link time. The folder is mounted on
// IDBFS. The one-tab lock is the page's Web Lock "plinkwell-save", held for as long as the page
// lives; a browser without Web Locks owns its save as before.
// clang-format off
EM_JS(void, plinkwell_web_save_open, (const char* dirText, int ready), {
    var dir = UTF8ToString(dirText);
    var call = function(isOwner, isLoaded) { getWasmTableEntry(ready)(isOwner ? 1 : 0, isLoaded ? 1 : 0); };
    try { FS.mkdirTree(dir); } catch (e) {}
    try { FS.mount(IDBFS, {}, dir); } catch (e) { call(false, false); return; }
    // A copy of a save that had not reached the browser's storage when the page was left.
    var restoreCopy = function() {
        var copy = null;
        try { copy = JSON.parse(localStorage.getItem("plinkwell-save-copy:" + dir) || "null"); } catch (e) {}
        if (!copy || !copy.files) {
            return;
        }
        var stamp = 0;
        try { stamp = Number(FS.readFile(dir + "/save.stamp", {encoding: "utf8"})) || 0; } catch (e) {}
        if (!(copy.stamp > stamp)) {
            return;
        }
        FS.readdir(dir).forEach(function(name) {
            if (plinkwellIsStoreFile(name) && !(name in copy.files)) {
                FS.unlink(dir + "/" + name);
            }
        });
        Object.keys(copy.files).forEach(function(name) {
            var text = atob(copy.files[name]);
            var bytes = new Uint8Array(text.length);
            for (var i = 0; i < text.length; ++i) {
                bytes[i] = text.charCodeAt(i);
            }
            FS.writeFile(dir + "/" + name, bytes);
        });
        FS.writeFile(dir + "/save.stamp", String(copy.stamp));
    };
    var load = function(isOwner) {
        FS.syncfs(true, function(e) {
            if (!e && isOwner) {
                try { restoreCopy(); } catch (e2) {}
            }
            call(isOwner, !e);
        });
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

// The browser's storage is written to later, and a page being left may be gone before it is: a
// reload right after a save would lose it. So every save is also copied at once, synchronously,
// into the page's local storage (the store's own files only, a few kilobytes), and that copy is
// dropped again once the same save has reached the browser's storage. At the next start a copy
// newer than the folder's stamp replaces the store's files.
EM_JS(void, plinkwell_web_save_mirror, (const char* dirText), {
    var dir = UTF8ToString(dirText);
    try {
        var stamp = Date.now();
        var files = {};
        FS.readdir(dir).forEach(function(name) {
            if (!plinkwellIsStoreFile(name)) {
                return;
            }
            var bytes = FS.readFile(dir + "/" + name);
            var text = "";
            for (var i = 0; i < bytes.length; i += 0x8000) {
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            }
            files[name] = btoa(text);
        });
        FS.writeFile(dir + "/save.stamp", String(stamp));
        localStorage.setItem("plinkwell-save-copy:" + dir, JSON.stringify({stamp: stamp, files: files}));
    } catch (e) {
        // No local storage, or full: the browser's storage alone keeps the save, as before.
        try { localStorage.removeItem("plinkwell-save-copy:" + dir); } catch (e2) {}
    }
});

EM_JS(void, plinkwell_web_save_write, (const char* dirText, int done), {
    var dir = UTF8ToString(dirText);
    var stampOf = function() {
        try { return FS.readFile(dir + "/save.stamp", {encoding: "utf8"}); } catch (e) { return ""; }
    };
    var written = stampOf();
    FS.syncfs(false, function(e) {
        if (!e) {
            try {
                var copy = JSON.parse(localStorage.getItem("plinkwell-save-copy:" + dir) || "null");
                if (copy && String(copy.stamp) === written) {
                    localStorage.removeItem("plinkwell-save-copy:" + dir);
                }
            } catch (e2) {}
        }
        getWasmTableEntry(done)(e ? 0 : 1);
    });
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
std::string pageDir;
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
            plinkwell_web_save_write(pageDir.c_str(), TableIndex(&OnWritten));
        },
        isOwner != 0 && isLoaded != 0, [] { plinkwell_web_save_mirror(pageDir.c_str()); });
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
    pageDir = dir;
    plinkwell_web_save_open(dir.c_str(), TableIndex(&OnOpened));
}
#endif

WebSaveSync::WebSaveSync(Writer writeBack, bool isOwner, Copier copyNow)
    : writer(std::move(writeBack)),
      copier(std::move(copyNow)),
      ownsSave(isOwner),
      self(std::make_shared<WebSaveSync*>(this)) {}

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
    if (copier) {
        copier();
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
