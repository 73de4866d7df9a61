object ClientDatasetActions: TClientDatasetActions
  Left = 200
  Top = 120
  Height = 150
  Width = 215
  object ActionList1: TActionList
    Images = ImageList1
    object ClientDataSetApply1: TClientDataSetApply
      Category = 'Dataset'
      Caption = 'Apply Updates'
      ImageIndex = 2
      MaxErrors = -1
    end
    object ClientDataSetRevert1: TClientDataSetRevert
      Category = 'Dataset'
      Caption = 'Revert'
      ImageIndex = 1
    end
    object ClientDataSetUndo1: TClientDataSetUndo
      Category = 'Dataset'
      Caption = 'Undo'
      ImageIndex = 0
      FollowChange = False
    end
  end
  object ImageList1: TImageList
    Count = 3
  end
end
