object MenuItemDataMod: TMenuItemDataMod
  Left = 200
  Top = 120
  Height = 150
  Width = 215
  OnCreate = DataModuleCreate
  object PopupMenu1: TPopupMenu
    object miVeilmark: TMenuItem
      Caption = 'Veil&mark for .NET'
      ImageIndex = 0
      OnClick = miVeilmarkClick
    end
  end
end
