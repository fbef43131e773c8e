// Keeps the web page's save in the browser's storage: the save folder lives in memory on an
// IndexedDB-backed file system, loaded once at start and written back after each durable save
// and when the page is hidden or left. One tab at a time owns the save; another tab plays on its
// copy but never writes it back, so two tabs cannot overwrite each other's progress.
#pragma once

#include <functional>
#include <memory>
#include <string>

class SaveStore;

class WebSaveSync {
public:
    // Copies the folder out to the page's storage and calls done(isOk) when finished, later.
    using Writer = std::function<void(std::function<void(bool isOk)> done)>;

    // Copies the folder at once somewhere that survives the page being left mid-write.
    using Copier = std::function<void()>;

    // The sync for a folder already loaded; `ownsSave` is false in a tab that must not write.
    // `copier`, when given, runs on every request, before the write-back, even while one runs.
    WebSaveSync(Writer writer, bool ownsSave, Copier copier = {});
    ~WebSaveSync();
    WebSaveSync(const WebSaveSync&) = delete;
    WebSaveSync& operator=(const WebSaveSync&) = delete;

    // The page's own (web build only): mounts `dir` on the browser's storage, takes the one-tab
    // lock, loads the folder and then hands over its sync, which also writes the folder back
    // whenever the page is hidden or left. Nothing may open a SaveStore in `dir` before `ready`.
    static void Open(const std::string& dir,
                     std::function<void(std::unique_ptr<WebSaveSync>)> ready);

    // Writes back after each of the store's durable writes from now on. The store must not
    // outlive this sync, or must be told SetOnCommitted(nullptr) first.
    void Watch(SaveStore& store);

    // Asks for a write-back. One runs at a time; asked for while one runs, one more follows it,
    // so the last change is always written; the copier runs at once either way. Does nothing in
    // a tab that does not own the save.
    void Request();

    bool OwnsSave() const { return ownsSave; }
    bool IsWriting() const { return isWriting; }
    // Write-backs finished and failed so far.
    int Written() const { return written; }
    int Failed() const { return failed; }

private:
    void Begin();
    void Finish(bool isOk);

    Writer writer;
    Copier copier;
    bool ownsSave = false;
    bool isWriting = false;
    bool isAskedAgain = false;
    bool hasReportedFailure = false;
    int written = 0;
    int failed = 0;
    // Cleared when this sync goes, so a write-back finishing afterwards touches nothing.
    std::shared_ptr<WebSaveSync*> self;
};
