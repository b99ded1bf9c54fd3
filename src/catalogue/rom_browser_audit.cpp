// The audit's side of the ROM browser: the ROM status cache, the quick
// availability scan, the full rescan and the single-set audit. Until the audit
// is in place these do nothing: every game stays missing.
#include "catalogue/rom_browser_window.h"

// At creation: the status cache, or the quick scan when there is none; sets
// Status, AvailableCount and every game's HasList.
void TForm3::ReadRomStatuses() {}

// At exit: writes the status cache.
void TForm3::WriteRomStatusCache() {}

void TForm3::FormDestroy() { WriteRomStatusCache(); }

// "Cancel" while a rescan runs.
void TForm3::StopRescan() {}

void TForm3::btnRescanClick() {}

void TForm3::btnAuditClick() {}

void TForm3::popRomInfoClick() {}
