// Put before the web build's own code (--pre-js), so every part of the web save sync names the
// same files. The store's own files in the save folder: its database and the database's
// companions (the log and its index), not the last good copy, which stays in the browser's
// storage alone.
function plinkwellIsStoreFile(name) {
    return name.indexOf("save.db") === 0 && name !== "save.db.backup";
}
