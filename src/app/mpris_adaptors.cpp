// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mpris_adaptors.h"

#include "app/mpris_service.h"

MprisRootAdaptor::MprisRootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

void MprisRootAdaptor::Raise() { service_->Raise(); }
void MprisRootAdaptor::Quit() { service_->Quit(); }

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisPlayerAdaptor::PlaybackStatus() const {
    return service_->Properties().playback_status;
}
QVariantMap MprisPlayerAdaptor::Metadata() const { return service_->MetadataMap(); }
qlonglong MprisPlayerAdaptor::Position() const { return service_->PositionUs(); }
bool MprisPlayerAdaptor::CanGoNext() const { return service_->Properties().can_go_next; }
bool MprisPlayerAdaptor::CanGoPrevious() const { return service_->Properties().can_go_previous; }
bool MprisPlayerAdaptor::CanPlay() const { return service_->Properties().can_play; }
bool MprisPlayerAdaptor::CanPause() const { return service_->Properties().can_pause; }
bool MprisPlayerAdaptor::CanControl() const { return service_->Properties().can_control; }

void MprisPlayerAdaptor::Play() { service_->Command(MprisCommand::Play); }
void MprisPlayerAdaptor::Pause() { service_->Command(MprisCommand::Pause); }
void MprisPlayerAdaptor::PlayPause() { service_->Command(MprisCommand::PlayPause); }
void MprisPlayerAdaptor::Stop() { service_->Command(MprisCommand::Stop); }
void MprisPlayerAdaptor::Next() { service_->Command(MprisCommand::Next); }
void MprisPlayerAdaptor::Previous() { service_->Command(MprisCommand::Previous); }
