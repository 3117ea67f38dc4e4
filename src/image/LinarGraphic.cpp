#include "LinarGraphic.h"

void TLinearGraphic::Assign(const TAssignObject& Source) {
  if (const auto* graphic = dynamic_cast<const TLinearGraphic*>(&Source)) Image.Assign(graphic->Image);
  else Image.Assign(Source);
}

void TLinearGraphic::AssignTo(TAssignObject& Dest) const {
  if (auto* graphic = dynamic_cast<TLinearGraphic*>(&Dest)) Image.AssignTo(graphic->Image);
  else Image.AssignTo(Dest);
}

void TLinearGraphic::SetWidth(int32_t Value) { Image.ResizeCanvas(Value, Image.Height(), 0, 0, 0); }

void TLinearGraphic::SetHeight(int32_t Value) { Image.ResizeCanvas(Image.Width(), Value, 0, 0, 0); }

void TLinearGraphic::LoadFromFile(const std::string& FileName) { Image.LoadFromFile(FileName); }

void TLinearGraphic::SaveToFile(const std::string& FileName) const { Image.SaveToFile(FileName); }

void TLinearGraphic::LoadFromStream(TBaseStream& Stream) { Image.LoadFromStream(Stream, "BMP"); }

void TLinearGraphic::SaveToStream(TBaseStream& Stream) const { Image.SaveToStream(Stream, "BMP"); }
